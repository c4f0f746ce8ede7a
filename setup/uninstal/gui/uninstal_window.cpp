// The uninstaller's window part: the framework's message boxes on a Qt
// application, titled with the uninstall's caption.
#include <memory>

#include <QApplication>

#include "framework/display.h"
#include "framework/message_boxes.h"
#include "framework/document/messages.h"
#include "setup/uninstal/window_api.h"

namespace {

// Empty before open and after close. It is kept at file level because the table's plain function
// pointers carry no object.
std::unique_ptr<QApplication> application;

bool display_available(int argc, char** argv) { return fw::display_available(argc, argv); }

void open(int* argc, char** argv, const char* caption) {
  // QApplication keeps a reference to argc, so the caller's variable must outlive it.
  application = std::make_unique<QApplication>(*argc, argv);
  fw::install_message_boxes(caption);
}

bool ask_yes_no(const char* question) { return fw::ask_yes_no(question); }

void message(const char* text, bool warning) {
  fw::message_box(text, warning ? fw::box_icon::warning : fw::box_icon::information);
}

// Ends Qt at a moment the caller chooses, not during static destruction after main.
void close() { application.reset(); }

const uninstal_window_api api{display_available, open, ask_yes_no, message, close};

}  // namespace

// C linkage keeps the name unmangled, so that it matches UNINSTAL_WINDOW_ENTRY.
extern "C" __attribute__((visibility("default"))) const uninstal_window_api* uninstal_window_entry() {
  return &api;
}
