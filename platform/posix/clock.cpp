#include "platform/clock.h"

#include <ctime>

std::tm local_time_of(std::time_t time) {
  std::tm broken{};
  localtime_r(&time, &broken);
  return broken;
}

std::tm utc_time_of(std::time_t time) {
  std::tm broken{};
  gmtime_r(&time, &broken);
  return broken;
}
