// Current local date and time as the short texts the log file prints.
#pragma once

#include <ctime>
#include <string>

// time broken down in the local time zone, and in UTC; thread-safe, unlike
// std::localtime and std::gmtime.
std::tm local_time_of(std::time_t time);
std::tm utc_time_of(std::time_t time);

// "mm/dd/yy", for example "01/13/99".
std::string current_date_text();

// "hh:mm:ss" on a 24-hour clock, for example "14:05:09".
std::string current_time_text();
