// The system's own text for a Windows error code, as FormatMessageW gives
// it in the user's language, in UTF-8 and without its line end.
#pragma once

#include <string>

std::string system_message(unsigned long code);
