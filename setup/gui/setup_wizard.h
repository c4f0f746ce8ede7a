// The setup wizard in windows: the background window and, in front of it,
// the pages one after another, each waiting for its buttons. The page
// sequence and every choice in it are the setup core's (setup/wizard.h);
// this front-end shows the pages and boxes and gives back the answers. The
// boxes and folder dialogs go through wizard_dialogs.h.
#pragma once

#include <memory>
#include <string>

#include "setup/wizard/wizard.h"

class BackgroundWindow;
class QWidget;
class WizardPage;

class SetupWizard : public wizard_frontend {
 public:
  explicit SetupWizard(SETUP_TYPE& setup);
  ~SetupWizard() override;
  SetupWizard(const SetupWizard&) = delete;
  SetupWizard& operator=(const SetupWizard&) = delete;

  // Loads the configuration and leads the user through the pages. Needs a
  // Qt application. Returns the exit status (setup_exit_status).
  int run(const config_request& config);

  // The background window while the pages are up; null before the
  // configuration has loaded.
  BackgroundWindow* background() const { return background_.get(); }

  // ---- The pages and boxes --------------------------------------------------

  void begin(const std::string& title_line) override;
  page_end welcome_page(const std::string& message) override;
  page_end directory_page(std::string& folder, const std::string& note) override;
  void install_page(const std::string& message) override;
  void end_install_page() override;
  page_end shortcut_page(std::string& folder, const std::string& programs) override;
  void complete_page(const std::string& message) override;
  bool confirm_cancel() override;
  void warning(const std::string& text) override;
  void fatal_error(const std::string& text) override;
  bool confirm_rollback() override;
  void closing(const std::string& text) override;

  // ---- The install run's questions, asked on the install page ---------------

  void show_progress(const char* position, const char* destination) override;
  // Handles the events that came meanwhile, a click on Cancel among them.
  bool cancel_requested() override;
  overwrite_answer ask_overwrite(const char* destination) override;
  // Moves the bar on by the bytes of the file being copied.
  void show_copy_progress(long long done, long long in_all) override;

 private:
  // The page of that template, made when another one is up (which goes),
  // kept when it is still up after a Cancel answered No.
  WizardPage& page_of(int id, bool& fresh);
  void wait_on_cancel(WizardPage& page);
  // The window that a box is shown in front of.
  QWidget* owner() const;

  SETUP_TYPE& setup_;
  std::unique_ptr<BackgroundWindow> background_;
  std::unique_ptr<WizardPage> page_;  // the page waited on, Welcome to Complete
  int page_id_ = 0;
  std::unique_ptr<WizardPage> install_page_;
  bool cancel_pressed_ = false;
};
