// The uninstaller's windows, for a user who started it from the desktop: the
// framework's message boxes, titled with the uninstall's caption, ask the
// question and give the closing message (fw::ask_yes_no, fw::message_box).
#pragma once

#include <memory>
#include <string>

class QApplication;

class uninstal_window {
 public:
  // Connects to the display and installs the message boxes; argc and argv
  // are the program's own.
  uninstal_window(int& argc, char** argv, const std::string& caption);
  ~uninstal_window();
  uninstal_window(const uninstal_window&) = delete;
  uninstal_window& operator=(const uninstal_window&) = delete;

 private:
  std::unique_ptr<QApplication> application_;
};
