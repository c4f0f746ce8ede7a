#include "setup/win32/setup_wizard.h"

#include <windows.h>
#include <commctrl.h>

#include <optional>

#include "setup/resources/setup_resources.h"
#include "setup/win32/background_window.h"
#include "setup/wizard/install_progress.h"
#include "setup/wizard/wizard_choices.h"
#include "setup/wizard/wizard_text.h"
#include "win32/folder_dialog.h"
#include "win32/message_box.h"
#include "win32/page_dialog.h"

using win32::box_kind;
using win32::PageDialog;

Win32SetupWizard::Win32SetupWizard(SETUP_TYPE& setup) : setup_(setup) {}

Win32SetupWizard::~Win32SetupWizard() = default;

int Win32SetupWizard::run(const config_request& config) {
  const int status = run_wizard(setup_, *this, config);
  page_.reset();
  install_page_.reset();
  background_.reset();
  return status;
}

PageDialog& Win32SetupWizard::page_of(int id, bool& fresh) {
  fresh = !page_ || page_id_ != id || !page_->visible();
  if (fresh) {
    page_.reset();
    page_ = std::make_unique<PageDialog>(page_template(id), background_ ? background_->window() : nullptr);
    page_id_ = id;
  }
  return *page_;
}

void* Win32SetupWizard::owner() const {
  if (install_page_) return install_page_->window();
  if (page_ && page_->visible()) return page_->window();
  return background_ ? background_->window() : nullptr;
}

// ---- Pages -------------------------------------------------------------------

void Win32SetupWizard::begin(const std::string& title_line) {
  background_ = std::make_unique<BackgroundWindow>(title_line);
}

page_end Win32SetupWizard::welcome_page(const std::string& message) {
  bool fresh = false;
  PageDialog& page = page_of(IDD_MESSAGE_PAGE, fresh);
  if (fresh) {
    page.set_caption(CAPTION_WELCOME);
    page.set_text(IDC_FORWARD, BUTTON_NEXT);
    page.set_text(IDC_MESSAGE, message);
    page.end_with(IDC_FORWARD);
    page.end_with(IDC_CANCEL);
    page.close_as(IDC_CANCEL);
  }
  return page_answer(page.wait());
}

page_end Win32SetupWizard::directory_page(std::string& folder, const std::string& note) {
  bool fresh = false;
  PageDialog& page = page_of(IDD_DIRECTORY_PAGE, fresh);
  if (fresh) {
    page.set_text(IDC_INSTALL_PATH, folder);
    page.set_text(IDC_UPGRADE_NOTE, note);
    page.focus_at_start(IDC_INSTALL_PATH);
    page.end_with(IDC_FORWARD);
    page.end_with(IDC_CANCEL);
    page.close_as(IDC_CANCEL);
    page.on_click(IDC_BROWSE_INSTALL, [this, &page] {
      std::optional<std::string> chosen =
          win32::choose_folder(page.window(), BROWSE_INSTALL_TITLE, page.text(IDC_INSTALL_PATH));
      if (chosen) page.set_text(IDC_INSTALL_PATH, browsed_install_path(setup_.config, *chosen));
    });
  }
  const page_end end = page_answer(page.wait());
  folder = page.text(IDC_INSTALL_PATH);
  return end;
}

void Win32SetupWizard::install_page(const std::string& message) {
  page_.reset();
  install_page_ = std::make_unique<PageDialog>(page_template(IDD_INSTALL_PAGE), background_->window());
  PageDialog& page = *install_page_;
  page.set_text(IDC_MESSAGE, message);
  page.set_text(IDC_POSITION, "");
  page.set_text(IDC_DESTINATION, "");
  // The run asks between two files, and between the pieces of a copy,
  // whether Cancel was pressed meanwhile.
  cancel_pressed_ = false;
  page.on_click(IDC_CANCEL, [this] { cancel_pressed_ = true; });
  page.close_as(IDC_CANCEL);
  SendMessageW(page.control(IDC_PROGRESS), PBM_SETRANGE32, 0, progress_range(setup_.config.files.size()));
  SendMessageW(page.control(IDC_PROGRESS), PBM_SETPOS, 0, 0);
  EnableWindow(background_->window(), FALSE);
  page.show();
  PageDialog::pump();
}

void Win32SetupWizard::end_install_page() { install_page_.reset(); }

void Win32SetupWizard::show_progress(const char* position, const char* destination) {
  if (!install_page_) return;
  install_page_->set_text(IDC_POSITION, position);
  install_page_->set_text(IDC_DESTINATION, destination);
  // A folder line counts with each entry of its tree, known once the
  // install has begun.
  SendMessageW(install_page_->control(IDC_PROGRESS), PBM_SETRANGE32, 0,
               progress_range(setup_.install.file_count()));
  SendMessageW(install_page_->control(IDC_PROGRESS), PBM_SETPOS,
               progress_position(setup_.install.cur_file(), 0, 1), 0);
}

void Win32SetupWizard::show_copy_progress(long long done, long long in_all) {
  if (!install_page_) return;
  SendMessageW(install_page_->control(IDC_PROGRESS), PBM_SETPOS,
               progress_position(setup_.install.cur_file(), done, in_all), 0);
}

bool Win32SetupWizard::cancel_requested() {
  PageDialog::pump();
  const bool pressed = cancel_pressed_;
  cancel_pressed_ = false;
  return pressed;
}

overwrite_answer Win32SetupWizard::ask_overwrite(const char* destination) {
  PageDialog page(page_template(IDD_OVERWRITE_PAGE), install_page_ ? install_page_->window() : nullptr);
  page.set_text(IDC_OVERWRITTEN_FILE, destination);
  page.focus_at_start(IDC_SKIP_FILE);
  page.end_with(IDC_SKIP_FILE);
  page.end_with(IDC_OVERWRITE);
  page.end_with(IDC_ABORT);
  page.close_as(IDC_SKIP_FILE);
  return overwrite_answer_of(page.wait());
}

page_end Win32SetupWizard::shortcut_page(std::string& folder, const std::string& programs) {
  bool fresh = false;
  PageDialog& page = page_of(IDD_SHORTCUT_PAGE, fresh);
  page.set_text(IDC_SHORTCUT_FOLDER, folder);
  page.focus_at_start(IDC_SHORTCUT_FOLDER);
  page.end_with(IDC_FORWARD);
  page.end_with(IDC_SKIP_SHORTCUT);
  page.close_as(IDC_SKIP_SHORTCUT);
  page.on_click(IDC_BROWSE_SHORTCUT, [&page, &programs] {
    std::optional<std::string> chosen = win32::choose_folder(page.window(), BROWSE_SHORTCUT_TITLE, programs);
    if (!chosen) return;
    if (std::optional<std::string> relative = browsed_shortcut_folder(programs, *chosen)) {
      page.set_text(IDC_SHORTCUT_FOLDER, *relative);
      return;
    }
    // The box keeps its folder, and the user learns why.
    win32::message_box(page.window(), box_kind::warning, CAPTION_SETUP_WARNING,
                       SHORTCUT_OUTSIDE_PROGRAMS + programs + ".");
  });
  const page_end end = page_answer(page.wait());
  folder = page.text(IDC_SHORTCUT_FOLDER);
  return end;
}

void Win32SetupWizard::complete_page(const std::string& message) {
  bool fresh = false;
  PageDialog& page = page_of(IDD_MESSAGE_PAGE, fresh);
  page.set_caption(CAPTION_COMPLETE);
  page.set_text(IDC_FORWARD, BUTTON_FINISH);
  page.set_text(IDC_MESSAGE, message);
  page.show_control(IDC_CANCEL, false);
  page.end_with(IDC_FORWARD);
  page.close_as(IDC_FORWARD);
  page.wait();
}

// ---- Boxes -------------------------------------------------------------------

bool Win32SetupWizard::confirm_cancel() {
  return win32::message_box(static_cast<HWND>(owner()), box_kind::question, CAPTION_CANCEL, CANCEL_QUESTION);
}

bool Win32SetupWizard::confirm_rollback() {
  return win32::message_box(static_cast<HWND>(owner()), box_kind::question, CAPTION_SETUP, ROLLBACK_QUESTION);
}

void Win32SetupWizard::warning(const std::string& text) {
  win32::message_box(static_cast<HWND>(owner()), box_kind::warning, CAPTION_SETUP_WARNING, text);
}

void Win32SetupWizard::fatal_error(const std::string& text) {
  win32::message_box(static_cast<HWND>(owner()), box_kind::error, CAPTION_SETUP_ERROR, text);
}

void Win32SetupWizard::closing(const std::string& text) {
  install_page_.reset();
  win32::message_box(background_ ? background_->window() : nullptr, box_kind::information, CAPTION_SETUP, text);
}
