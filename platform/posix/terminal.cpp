#include "platform/terminal.h"

#include <unistd.h>

bool input_is_terminal() { return ::isatty(STDIN_FILENO) == 1; }
