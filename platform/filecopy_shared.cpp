// The copies that every system makes of its own file copy.
#include "platform/file_copy.h"

bool copy_file_keeping_mode(const char* source, const char* destination,
                            const copy_progress& progress, on_taken_name taken,
                            const before_naming& naming, made_copy* made) {
  return copy_file(source, destination, false, progress, taken, naming, made);
}

bool copy_file_synced(const char* source, const char* destination) {
  return copy_file(source, destination, true, copy_progress(), on_taken_name::replace,
                   before_naming());
}
