#include "platform/terminal.h"

#include <windows.h>

// A console answers GetConsoleMode; a file or a pipe does not.
bool input_is_terminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}
