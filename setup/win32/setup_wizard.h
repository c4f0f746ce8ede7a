// The setup wizard in Win32 windows: the background window and, in front
// of it, the pages one after another, each from its dialog table and
// waiting for its buttons in a message loop of its own. The page sequence
// and every choice in it are the setup core's (setup/wizard/wizard.h); this
// front-end shows the pages and boxes and gives back the answers.
#pragma once

#include <memory>
#include <string>

#include "setup/wizard/wizard.h"

class BackgroundWindow;

namespace win32 {
class PageDialog;
}

class Win32SetupWizard : public wizard_frontend {
 public:
  explicit Win32SetupWizard(SETUP_TYPE& setup);
  ~Win32SetupWizard() override;
  Win32SetupWizard(const Win32SetupWizard&) = delete;
  Win32SetupWizard& operator=(const Win32SetupWizard&) = delete;

  // Loads the configuration and leads the user through the pages. Returns
  // the exit status (setup_exit_status).
  int run(const config_request& config);

  void begin(const std::string& title_line) override;
  page_end welcome_page(const std::string& message) override;
  page_end directory_page(std::string& folder, const std::string& note) override;
  void install_page(const std::string& message) override;
  void end_install_page() override;
  page_end shortcut_page(std::string& folder, const std::string& programs) override;
  void complete_page(const std::string& message) override;
  bool confirm_cancel() override;
  bool confirm_rollback() override;
  void warning(const std::string& text) override;
  void fatal_error(const std::string& text) override;
  void closing(const std::string& text) override;

  void show_progress(const char* position, const char* destination) override;
  bool cancel_requested() override;
  overwrite_answer ask_overwrite(const char* destination) override;
  void show_copy_progress(long long done, long long in_all) override;

 private:
  // The page of that table, made when another one is up (which goes), kept
  // when it is still up after a Cancel answered No.
  win32::PageDialog& page_of(int id, bool& fresh);
  // The window that a box is shown in front of.
  void* owner() const;

  SETUP_TYPE& setup_;
  std::unique_ptr<BackgroundWindow> background_;
  std::unique_ptr<win32::PageDialog> page_;  // the page waited on, Welcome to Complete
  int page_id_ = 0;
  std::unique_ptr<win32::PageDialog> install_page_;
  bool cancel_pressed_ = false;
};
