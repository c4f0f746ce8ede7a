#include "setup/gui/setup_wizard.h"

#include <optional>

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QString>

#include "setup/gui/background_window.h"
#include "setup/gui/icons.h"
#include "setup/gui/resources.h"
#include "setup/gui/wizard_dialogs.h"
#include "setup/gui/wizard_page.h"
#include "setup/engine/package_folders.h"
#include "setup/wizard/install_progress.h"
#include "setup/wizard/wizard_choices.h"
#include "setup/wizard/wizard_text.h"

using setup_gui::box_kind;

namespace {

QString shown(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

std::string typed(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace

SetupWizard::SetupWizard(SETUP_TYPE& setup) : setup_(setup) {}

// Defined here because the unique_ptr members need the complete types. They go in reverse order of
// declaration, so the pages are deleted before the background, their Qt parent, which would
// otherwise delete them as well.
SetupWizard::~SetupWizard() = default;

int SetupWizard::run(const config_request& config) {
  const int status = run_wizard(setup_, *this, config);
  page_.reset();
  install_page_.reset();
  return status;
}

WizardPage& SetupWizard::page_of(int id, bool& fresh) {
  // A page ended by a button has hidden itself, so asking for the same id again makes a new one. A
  // page whose wait was merely stopped is still visible and comes back with its handlers and typed
  // text.
  fresh = !page_ || page_id_ != id || !page_->isVisible();
  if (fresh) {
    page_.reset();
    page_ = std::make_unique<WizardPage>(page_template(id), background_.get());
    page_id_ = id;
  }
  return *page_;
}

QWidget* SetupWizard::owner() const {
  // The window in front comes first. Before begin all three are null, and the box then has no
  // owner.
  if (install_page_) return install_page_.get();
  if (page_ && page_->isVisible()) return page_.get();
  return background_.get();
}

// ---- Pages -------------------------------------------------------------------

void SetupWizard::begin(const std::string& title_line) {
  background_ = std::make_unique<BackgroundWindow>(shown(title_line));
  background_->setWindowIcon(setup_icon());
  // Maximized, the window with its frame fills the screen's available area.
  background_->showMaximized();
}

page_end SetupWizard::welcome_page(const std::string& message) {
  bool fresh = false;
  WizardPage& page = page_of(IDD_MESSAGE_PAGE, fresh);
  if (fresh) {
    page.setWindowTitle(QString::fromLatin1(CAPTION_WELCOME));
    page.set_text(IDC_FORWARD, QString::fromLatin1(BUTTON_NEXT));
    page.set_text(IDC_MESSAGE, shown(message));
    page.end_with(IDC_FORWARD);
    wait_on_cancel(page);
  }
  return page_answer(page.wait());
}

// Cancel ends the wait with the page still up: the question is asked in
// front of it, and on No the same page waits again.
void SetupWizard::wait_on_cancel(WizardPage& page) {
  // The lambda returns false so that the page is not marked cancelled: after a No, the next click
  // or Escape has to count again.
  page.cancel_with(IDC_CANCEL, [&page] {
    page.stop_waiting(IDC_CANCEL);
    return false;
  });
}

page_end SetupWizard::directory_page(std::string& folder, const std::string& note) {
  bool fresh = false;
  WizardPage& page = page_of(IDD_DIRECTORY_PAGE, fresh);
  if (fresh) {
    page.set_text(IDC_INSTALL_PATH, shown(folder));
    page.set_text(IDC_UPGRADE_NOTE, QString::fromLatin1(note.c_str()));
    page.focus_at_start(IDC_INSTALL_PATH);
    page.end_with(IDC_FORWARD);
    wait_on_cancel(page);
    page.on_click(IDC_BROWSE_INSTALL, [this, &page] {
      std::optional<std::string> chosen = setup_gui::choose_folder(
          &page, BROWSE_INSTALL_TITLE, browse_start_folder(typed(page.text(IDC_INSTALL_PATH))));
      if (chosen)
        page.set_text(IDC_INSTALL_PATH, shown(browsed_install_path(setup_.config, *chosen)));
    });
  }
  const page_end end = page_answer(page.wait());
  folder = typed(page.text(IDC_INSTALL_PATH));
  return end;
}

void SetupWizard::install_page(const std::string& message) {
  page_.reset();
  install_page_ = std::make_unique<WizardPage>(page_template(IDD_INSTALL_PAGE), background_.get());
  WizardPage& page = *install_page_;
  page.set_text(IDC_MESSAGE, shown(message));
  page.set_text(IDC_POSITION, QString());
  page.set_text(IDC_DESTINATION, QString());
  // The run asks between two files whether Cancel was pressed meanwhile.
  cancel_pressed_ = false;
  page.cancel_with(IDC_CANCEL, [this] {
    cancel_pressed_ = true;
    return false;
  }, false);
  if (auto* bar = qobject_cast<QProgressBar*>(page.control(IDC_PROGRESS))) {
    bar->setRange(0, progress_range(setup_.config.files.size()));
    bar->setValue(0);
  }
  page.show();
  QApplication::processEvents();
}

void SetupWizard::end_install_page() { install_page_.reset(); }

void SetupWizard::show_progress(const char* position, const char* destination) {
  if (!install_page_) return;
  install_page_->set_text(IDC_POSITION, QString::fromLatin1(position));
  install_page_->set_text(IDC_DESTINATION, QString::fromLocal8Bit(destination));
  // The files before the one shown are done; its own bytes move the bar on.
  // A folder line counts with each entry of its tree, known once the
  // install has begun.
  if (auto* bar = qobject_cast<QProgressBar*>(install_page_->control(IDC_PROGRESS))) {
    bar->setMaximum(progress_range(setup_.install.file_count()));
    bar->setValue(progress_position(setup_.install.cur_file(), 0, 1));
  }
}

void SetupWizard::show_copy_progress(long long done, long long in_all) {
  if (!install_page_) return;
  if (auto* bar = qobject_cast<QProgressBar*>(install_page_->control(IDC_PROGRESS)))
    bar->setValue(progress_position(setup_.install.cur_file(), done, in_all));
}

bool SetupWizard::cancel_requested() {
  // A click waiting in the queue sets cancel_pressed_ during this call, so the flag is read
  // afterwards. It is then cleared, so that one click is reported once.
  QApplication::processEvents();
  const bool pressed = cancel_pressed_;
  cancel_pressed_ = false;
  return pressed;
}

overwrite_answer SetupWizard::ask_overwrite(const char* destination) {
  WizardPage page(page_template(IDD_OVERWRITE_PAGE), install_page_.get());
  page.set_text(IDC_OVERWRITTEN_FILE, QString::fromLocal8Bit(destination));
  page.end_with(IDC_SKIP_FILE);
  page.end_with(IDC_OVERWRITE);
  page.end_with(IDC_ABORT);
  return overwrite_answer_of(page.exec());
}

page_end SetupWizard::shortcut_page(std::string& folder, const std::string& programs) {
  bool fresh = false;
  // fresh is not looked at: this page sets no Cancel that stops a wait, so it ends by a button,
  // which hides it, and a later call gets a new page.
  WizardPage& page = page_of(IDD_SHORTCUT_PAGE, fresh);
  page.set_text(IDC_SHORTCUT_FOLDER, shown(folder));
  page.focus_at_start(IDC_SHORTCUT_FOLDER);
  page.end_with(IDC_FORWARD);
  page.end_with(IDC_SKIP_SHORTCUT);
  // Holding programs by reference is enough, because the button can be clicked only while the wait
  // below runs.
  page.on_click(IDC_BROWSE_SHORTCUT, [&page, &programs] {
    std::optional<std::string> chosen =
        setup_gui::choose_folder(&page, BROWSE_SHORTCUT_TITLE, programs);
    if (!chosen) return;
    if (std::optional<std::string> relative = browsed_shortcut_folder(programs, *chosen)) {
      page.set_text(IDC_SHORTCUT_FOLDER, shown(*relative));
      return;
    }
    // The box keeps its folder, and the user learns why.
    setup_gui::message_box(&page, box_kind::warning, CAPTION_SETUP_WARNING,
                           SHORTCUT_OUTSIDE_PROGRAMS + programs + ".");
  });
  const page_end end = page_answer(page.wait());
  folder = typed(page.text(IDC_SHORTCUT_FOLDER));
  return end;
}

void SetupWizard::complete_page(const std::string& message) {
  bool fresh = false;
  WizardPage& page = page_of(IDD_MESSAGE_PAGE, fresh);
  page.setWindowTitle(QString::fromLatin1(CAPTION_COMPLETE));
  page.set_text(IDC_FORWARD, QString::fromLatin1(BUTTON_FINISH));
  page.set_text(IDC_MESSAGE, shown(message));
  // Welcome uses this template too, with Cancel shown. Here Finish is the one way out, so the
  // result of wait is not needed.
  page.control(IDC_CANCEL)->setVisible(false);
  page.end_with(IDC_FORWARD);
  page.wait();
}

// ---- Boxes -------------------------------------------------------------------

bool SetupWizard::confirm_cancel() {
  return setup_gui::message_box(owner(), box_kind::question, CAPTION_CANCEL, CANCEL_QUESTION);
}

bool SetupWizard::confirm_rollback() {
  return setup_gui::message_box(owner(), box_kind::question, CAPTION_SETUP, ROLLBACK_QUESTION);
}

void SetupWizard::warning(const std::string& text) {
  setup_gui::message_box(owner(), box_kind::warning, CAPTION_SETUP_WARNING, text);
}

void SetupWizard::fatal_error(const std::string& text) {
  setup_gui::message_box(owner(), box_kind::error, CAPTION_SETUP_ERROR, text);
}

void SetupWizard::closing(const std::string& text) {
  // The install page goes first, so that the box stands directly over the background.
  install_page_.reset();
  setup_gui::message_box(background_.get(), box_kind::information, CAPTION_SETUP, text);
}
