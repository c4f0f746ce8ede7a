// The uninstaller's window part on Windows: the system's message boxes,
// always there, so linked in rather than loaded; a window is shown only on
// a visible desktop.
#include <string>

#include "setup/uninstal/window_part.h"
#include "win32/message_box.h"
#include "win32/program_start.h"

namespace {

std::string& box_caption() {
  static std::string caption;
  return caption;
}

bool display_available(int, char**) { return win32::interactive_window_station(); }

void open(int*, char**, const char* caption) { box_caption() = caption; }

bool ask_yes_no(const char* question) {
  return win32::message_box(nullptr, win32::box_kind::question, box_caption(), question);
}

void message(const char* text, bool warning) {
  win32::message_box(nullptr, warning ? win32::box_kind::warning : win32::box_kind::information, box_caption(),
                     text);
}

void close() {}

const uninstal_window_api api{display_available, open, ask_yes_no, message, close};

}  // namespace

bool window_part_present() { return true; }

const uninstal_window_api* window_part() { return &api; }
