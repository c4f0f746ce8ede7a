// What the uninstaller's window part (uninstal-window.so, loaded only when
// a window is to be shown) gives the uninstaller: plain functions, so that
// the uninstaller itself needs no Qt.
#pragma once

#include "setup/engine/setup_log.h"

struct uninstal_window_api {
  // Whether the platform Qt would use has a display to show on.
  bool (*display_available)(int argc, char** argv);
  // Connects to the display; the boxes are titled caption.
  void (*open)(int* argc, char** argv, const char* caption);
  bool (*ask_yes_no)(const char* question);
  void (*message)(const char* text, bool warning);
  void (*close)();
};

// The part's one exported function, which gives the table.
constexpr const char* UNINSTAL_WINDOW_ENTRY = "uninstal_window_entry";
using uninstal_window_entry_fn = const uninstal_window_api* (*)();
