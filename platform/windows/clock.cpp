#include "platform/clock.h"

#include <ctime>

std::tm local_time_of(std::time_t time) {
  std::tm broken{};
  localtime_s(&broken, &time);
  return broken;
}

std::tm utc_time_of(std::time_t time) {
  std::tm broken{};
  gmtime_s(&broken, &time);
  return broken;
}
