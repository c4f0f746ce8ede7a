// The log's date and time texts, the same on every system; the time zone
// comes from each system's file.
#include "platform/clock.h"

namespace {

std::string format_now(const char* format) {
  std::tm local = local_time_of(std::time(nullptr));
  char text[32];
  std::size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace

std::string current_date_text() { return format_now("%m/%d/%y"); }

std::string current_time_text() { return format_now("%H:%M:%S"); }
