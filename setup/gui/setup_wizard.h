// The setup wizard in windows: the background window and, in front of it,
// the pages one after another (Welcome, the install folder, the install
// with its overwrite question, the shortcut, Complete), each waiting for
// its buttons. Every choice the pages share with setup-cli is made by the
// setup core; the boxes and folder dialogs go through wizard_dialogs.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "setup/install.h"
#include "setup/setupconfig.h"

class BackgroundWindow;
class QWidget;
class WizardPage;

class SetupWizard : public install_frontend {
 public:
  explicit SetupWizard(SETUP_TYPE& setup);
  ~SetupWizard() override;
  SetupWizard(const SetupWizard&) = delete;
  SetupWizard& operator=(const SetupWizard&) = delete;

  // Loads the configuration and leads the user through the pages. Needs a
  // Qt application. Returns the exit status (setup_exit_status).
  int run(const std::string& config);

  // The background window while the pages are up; null before the
  // configuration has loaded.
  BackgroundWindow* background() const { return background_.get(); }

  // ---- The install run's questions, asked on the install page ---------------

  void show_progress(const char* position, const char* destination) override;
  // Handles the events that came meanwhile, a click on Cancel among them.
  bool cancel_confirmed() override;
  overwrite_answer ask_overwrite(const char* destination) override;
  // Between the pieces of a copy: moves the bar by the file's bytes and
  // handles the events, so that the page answers while a large file is
  // copied and a confirmed Cancel stops that file at once.
  bool cancelled_during_copy(long long done, long long in_all) override;

 private:
  // False when Cancel was confirmed.
  bool message_page(const char* caption, const char* button, bool show_cancel,
                    const std::string& message);
  bool directory_page();
  // Shows the page and runs the install; install_page_ keeps the page up
  // until the outcome has been shown.
  install_result install_page();
  // False when the shortcut could not be made, with error_code telling why.
  bool shortcut_page();

  bool confirm_cancel(QWidget* page);
  void warn(QWidget* owner, const char* text);
  int fatal(QWidget* owner, const std::string& detail, std::int32_t code);
  int cancelled();

  SETUP_TYPE& setup_;
  std::unique_ptr<BackgroundWindow> background_;
  std::unique_ptr<WizardPage> install_page_;
};
