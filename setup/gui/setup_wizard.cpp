#include "setup/gui/setup_wizard.h"

#include <optional>

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QString>

#include "lib/generr.h"
#include "setup/gui/background_window.h"
#include "setup/gui/resources.h"
#include "setup/gui/wizard_dialogs.h"
#include "setup/gui/wizard_page.h"
#include "setup/wizard_choices.h"
#include "setup/wizard_text.h"

using setup_gui::box_kind;

namespace {

QString shown(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

// The bar's steps per file: it moves within a file by the file's bytes.
constexpr int BAR_STEPS_PER_FILE = 1000;

std::string typed(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace

SetupWizard::SetupWizard(SETUP_TYPE& setup) : setup_(setup) {}

SetupWizard::~SetupWizard() = default;

int SetupWizard::run(const std::string& config) {
  // A configuration that does not load ends the setup before its window.
  if (!setup_.load_config(config.c_str())) return fatal(nullptr, load_config_detail(config), error_code);
  background_ = std::make_unique<BackgroundWindow>(shown(title_line(setup_)));
  // Maximized, the window with its frame fills the screen's available area.
  background_->showMaximized();

  if (!message_page(CAPTION_WELCOME, BUTTON_NEXT, true, welcome_message(setup_))) return cancelled();
  if (!directory_page()) return cancelled();
  install_result result = install_page();
  if (result.no_setup_log) warn(install_page_.get(), NO_SETUP_LOG_WARNING);
  if (install_failed(result)) return fatal(install_page_.get(), result.detail, result.error);
  install_page_.reset();
  if (result.outcome != install_outcome::complete) return cancelled();
  if (!shortcut_page()) return fatal(background_.get(), DETAIL_SHORTCUT, error_code);
  setup_.close_setup_log();
  message_page(CAPTION_COMPLETE, BUTTON_FINISH, false, complete_message(setup_));
  return SETUP_EXIT_DONE;
}

// ---- Pages -------------------------------------------------------------------

bool SetupWizard::message_page(const char* caption, const char* button, bool show_cancel,
                               const std::string& message) {
  WizardPage page(page_template(IDD_MESSAGE_PAGE), background_.get());
  page.setWindowTitle(QString::fromLatin1(caption));
  page.set_text(IDC_FORWARD, QString::fromLatin1(button));
  page.set_text(IDC_MESSAGE, shown(message));
  page.control(IDC_CANCEL)->setVisible(show_cancel);
  page.end_with(IDC_FORWARD);
  page.cancel_with(IDC_CANCEL, [this, &page] { return confirm_cancel(&page); });
  page.exec();
  return !page.cancelled();
}

bool SetupWizard::directory_page() {
  WizardPage page(page_template(IDD_DIRECTORY_PAGE), background_.get());
  page.set_text(IDC_INSTALL_PATH, shown(setup_.get_install_path()));
  page.focus_at_start(IDC_INSTALL_PATH);
  page.end_with(IDC_FORWARD);
  page.cancel_with(IDC_CANCEL, [this, &page] { return confirm_cancel(&page); });
  page.on_click(IDC_BROWSE_INSTALL, [this, &page] {
    std::optional<std::string> chosen = setup_gui::choose_folder(
        &page, BROWSE_INSTALL_TITLE, typed(page.text(IDC_INSTALL_PATH)));
    if (chosen) page.set_text(IDC_INSTALL_PATH, shown(browsed_install_path(setup_, *chosen)));
  });
  page.exec();
  // Whatever ended the page: a cancelled setup keeps the folder it was shown.
  store_install_path(setup_, typed(page.text(IDC_INSTALL_PATH)));
  return !page.cancelled();
}

install_result SetupWizard::install_page() {
  install_page_ = std::make_unique<WizardPage>(page_template(IDD_INSTALL_PAGE), background_.get());
  WizardPage& page = *install_page_;
  page.set_text(IDC_MESSAGE, shown(install_message(setup_)));
  page.set_text(IDC_POSITION, QString());
  page.set_text(IDC_DESTINATION, QString());
  // The run asks between two files whether Cancel was confirmed meanwhile.
  page.cancel_with(IDC_CANCEL, [this, &page] { return confirm_cancel(&page); }, false);
  if (auto* bar = qobject_cast<QProgressBar*>(page.control(IDC_PROGRESS))) {
    bar->setRange(0, setup_.num_files * BAR_STEPS_PER_FILE);
    bar->setValue(0);
  }
  page.show();
  QApplication::processEvents();
  return run_install(setup_, *this);
}

void SetupWizard::show_progress(const char* position, const char* destination) {
  if (!install_page_) return;
  install_page_->set_text(IDC_POSITION, QString::fromLatin1(position));
  install_page_->set_text(IDC_DESTINATION, QString::fromLocal8Bit(destination));
  // The files before the one shown are done; its own bytes move the bar on.
  if (auto* bar = qobject_cast<QProgressBar*>(install_page_->control(IDC_PROGRESS)))
    bar->setValue(setup_.cur_file * BAR_STEPS_PER_FILE);
}

bool SetupWizard::cancelled_during_copy(long long done, long long in_all) {
  if (!install_page_) return false;
  if (auto* bar = qobject_cast<QProgressBar*>(install_page_->control(IDC_PROGRESS))) {
    const long long within = in_all > 0 ? done * BAR_STEPS_PER_FILE / in_all : BAR_STEPS_PER_FILE;
    bar->setValue(setup_.cur_file * BAR_STEPS_PER_FILE + static_cast<int>(within));
  }
  return cancel_confirmed();
}

bool SetupWizard::cancel_confirmed() {
  QApplication::processEvents();
  return install_page_ && install_page_->cancelled();
}

overwrite_answer SetupWizard::ask_overwrite(const char* destination) {
  WizardPage page(page_template(IDD_OVERWRITE_PAGE), install_page_.get());
  page.set_text(IDC_OVERWRITTEN_FILE, QString::fromLocal8Bit(destination));
  page.end_with(IDC_SKIP_FILE);
  page.end_with(IDC_OVERWRITE);
  page.end_with(IDC_ABORT);
  switch (page.exec()) {
    case IDC_OVERWRITE:
      return overwrite_answer::overwrite;
    case IDC_ABORT:
      return overwrite_answer::abort;
    default:
      return overwrite_answer::skip;
  }
}

bool SetupWizard::shortcut_page() {
  const std::string programs = programs_folder();
  if (programs.empty()) {
    warn(background_.get(), NO_PROGRAMS_FOLDER_WARNING);
    return true;
  }
  WizardPage page(page_template(IDD_SHORTCUT_PAGE), background_.get());
  page.set_text(IDC_SHORTCUT_FOLDER, shown(default_shortcut_folder(setup_)));
  page.focus_at_start(IDC_SHORTCUT_FOLDER);
  page.end_with(IDC_FORWARD);
  page.end_with(IDC_SKIP_SHORTCUT);
  page.on_click(IDC_BROWSE_SHORTCUT, [&page, &programs] {
    std::optional<std::string> chosen =
        setup_gui::choose_folder(&page, BROWSE_SHORTCUT_TITLE, programs);
    if (!chosen) return;
    // A folder outside the Programs folder leaves the box as it was.
    if (std::optional<std::string> relative = browsed_shortcut_folder(programs, *chosen))
      page.set_text(IDC_SHORTCUT_FOLDER, shown(*relative));
  });
  if (page.exec() != IDC_FORWARD) return true;
  return create_shortcut_below(setup_, programs, typed(page.text(IDC_SHORTCUT_FOLDER)));
}

// ---- Boxes -------------------------------------------------------------------

bool SetupWizard::confirm_cancel(QWidget* page) {
  return setup_gui::message_box(page, box_kind::question, CAPTION_CANCEL, CANCEL_QUESTION);
}

void SetupWizard::warn(QWidget* owner, const char* text) {
  setup_gui::message_box(owner, box_kind::warning, CAPTION_SETUP_WARNING, text);
}

int SetupWizard::fatal(QWidget* owner, const std::string& detail, std::int32_t code) {
  setup_gui::message_box(owner, box_kind::error, CAPTION_SETUP_ERROR,
                         setup_error_text(detail, err_handler.get_error_msg(code), setup_));
  setup_.close_setup_log();
  return SETUP_EXIT_FAILED;
}

int SetupWizard::cancelled() {
  setup_.close_setup_log();
  return SETUP_EXIT_DONE;
}
