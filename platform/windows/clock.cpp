#include "platform/clock.h"

#include <ctime>

namespace {

std::string format_now(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  char text[32];
  std::size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace

std::string current_date_text() { return format_now("%m/%d/%y"); }

std::string current_time_text() { return format_now("%H:%M:%S"); }
