// A window that belongs to an object of ours: the window's procedure finds
// the object from the window and hands it each message. A class derives,
// registers its window class with object_window::procedure and passes
// itself, as an object_window pointer, as CreateWindowExW's last parameter.
#pragma once

#include <windows.h>

namespace win32 {

class object_window {
 public:
  virtual ~object_window() = default;

 protected:
  // A message of the window; what is not handled goes to DefWindowProcW.
  virtual LRESULT handle(UINT message, WPARAM w, LPARAM l) = 0;
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);

  // The window, from its first message until its last.
  HWND window_ = nullptr;
};

}  // namespace win32
