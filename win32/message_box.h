// The system's message boxes, with UTF-8 texts.
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

enum class box_kind {
  information,  // OK
  question,     // Yes and No
  warning,      // OK
  error,        // OK
};

// Shows the box in front of owner; true for OK or Yes.
bool message_box(HWND owner, box_kind kind, const std::string& caption, const std::string& text);

}  // namespace win32
