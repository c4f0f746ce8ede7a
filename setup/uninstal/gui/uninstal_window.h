// The uninstaller's question and its closing message as message boxes, for
// a user who started it from the desktop.
#pragma once

#include <memory>
#include <string>

class QApplication;

class uninstal_window {
 public:
  // Connects to the display; argc and argv are the program's own.
  uninstal_window(int& argc, char** argv);
  ~uninstal_window();
  uninstal_window(const uninstal_window&) = delete;
  uninstal_window& operator=(const uninstal_window&) = delete;

  // True when the user chose Yes; No is the default button.
  bool ask(const std::string& caption, const std::string& question);

  // The closing message; problem shows it as a warning.
  void tell(const std::string& caption, const std::string& text, bool problem);

 private:
  std::unique_ptr<QApplication> application_;
};
