#include "platform/write_signals.h"

// Windows has neither signal: a write to a closed pipe or past a limit
// already fails with an error that the program reports.
void ignore_write_signals() {}
