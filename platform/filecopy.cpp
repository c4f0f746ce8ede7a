#include "platform/filecopy.h"

#include <filesystem>
#include <system_error>

bool copy_file_keeping_mode(const char* source, const char* destination) {
  if (source == nullptr || destination == nullptr) return false;
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error))
    return false;
  // A destination that existed keeps its own bits unless they are set here.
  fs::perms mode = fs::status(source, error).permissions();
  if (error) return false;
  fs::permissions(destination, mode, fs::perm_options::replace, error);
  return !error;
}
