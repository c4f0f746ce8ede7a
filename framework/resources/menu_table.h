// A main window's menu and accelerators as data, read by the Qt frame
// (framework/frame_window.h) and written into the Win32 resource script
// (win32/resource_script.h).
#pragma once

#include <vector>

namespace fw {

struct menu_entry {
  int id;            // 0 for a separator
  const char* text;  // "&Open...\tCtrl+O": the access letter and the key shown
};

struct menu_popup {
  const char* title;
  std::vector<menu_entry> entries;
};

struct accelerator {
  const char* keys;  // in Qt's portable form: "Ctrl+N", "Shift+Del", "Alt+Backspace"
  int id;
};

}  // namespace fw
