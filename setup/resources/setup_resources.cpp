#include "setup/resources/setup_resources.h"

#include "lib/genutil.h"
#include "setup/wizard/wizard_text.h"

using namespace fw;

namespace {

// Where the setup program's users write to; the name is the library's author.
constexpr char AUTHOR_ADDRESS[] = "toolset@tavon.invalid";

constexpr char FONT[] = "MS Sans Serif";

const dialog_template& message_page() {
  static const dialog_template page = {
      IDD_MESSAGE_PAGE, "Setup", 200, 95, FONT, 8,
      {
          {IDC_FORWARD, control_kind::default_button, "Main", 143, 74, 50, 14, style_none},
          {IDC_CANCEL, control_kind::push_button, BUTTON_CANCEL, 68, 74, 50, 14, style_none},
          {IDC_MESSAGE, control_kind::label, "Label", 7, 7, 186, 61, style_none},
      }};
  return page;
}

const dialog_template& directory_page() {
  static const dialog_template page = {
      IDD_DIRECTORY_PAGE, CAPTION_DIRECTORY, 200, 95, FONT, 8,
      {
          {IDC_FORWARD, control_kind::default_button, BUTTON_INSTALL, 143, 74, 50, 14, style_none},
          {IDC_CANCEL, control_kind::push_button, BUTTON_CANCEL, 25, 74, 50, 14, style_none},
          {IDC_DIRECTORY_TEXT, control_kind::label, DIRECTORY_TEXT, 7, 7, 186, 21, style_none},
          {IDC_STATIC, control_kind::label, DIRECTORY_LABEL, 17, 43, 32, 8, align_right},
          {IDC_BROWSE_INSTALL, control_kind::push_button, BUTTON_BROWSE, 84, 74, 50, 14, style_none},
          {IDC_INSTALL_PATH, control_kind::edit, "", 52, 41, 134, 12, style_none},
          {IDC_UPGRADE_NOTE, control_kind::label, "", 7, 29, 186, 9, style_none},
      }};
  return page;
}

const dialog_template& install_page() {
  static const dialog_template page = {
      IDD_INSTALL_PAGE, CAPTION_INSTALL, 200, 95, FONT, 8,
      {
          {IDC_CANCEL, control_kind::push_button, BUTTON_CANCEL, 143, 74, 50, 14, style_none},
          {IDC_MESSAGE, control_kind::label, "Installing Files...", 7, 7, 186, 18, style_none},
          {IDC_PROGRESS, control_kind::progress_bar, nullptr, 19, 39, 161, 14, style_none},
          {IDC_POSITION, control_kind::label, "File 0 of 0 (0% Done)", 27, 54, 144, 9, align_center},
          {IDC_DESTINATION, control_kind::label, "c:\\test\\", 28, 26, 144, 9, align_center},
      }};
  return page;
}

const dialog_template& shortcut_page() {
  static const dialog_template page = {
      IDD_SHORTCUT_PAGE, CAPTION_SHORTCUT, 200, 95, FONT, 8,
      {
          {IDC_FORWARD, control_kind::default_button, BUTTON_CONTINUE, 143, 74, 50, 14, style_none},
          {IDC_SKIP_SHORTCUT, control_kind::push_button, BUTTON_SKIP, 25, 74, 50, 14, style_none},
          {IDC_SHORTCUT_TEXT, control_kind::label, SHORTCUT_TEXT, 7, 7, 186, 33, style_none},
          {IDC_STATIC, control_kind::label, SHORTCUT_LABEL, 7, 51, 52, 8, align_right},
          {IDC_BROWSE_SHORTCUT, control_kind::push_button, BUTTON_BROWSE, 84, 74, 50, 14, style_none},
          {IDC_SHORTCUT_FOLDER, control_kind::edit, "", 61, 49, 132, 12, style_none},
      }};
  return page;
}

const dialog_template& overwrite_page() {
  static const dialog_template page = {
      IDD_OVERWRITE_PAGE, CAPTION_OVERWRITE, 235, 101, FONT, 8,
      {
          {IDC_SKIP_FILE, control_kind::default_button, BUTTON_SKIP, 92, 80, 50, 14, style_none},
          {IDC_OVERWRITE, control_kind::push_button, BUTTON_OVERWRITE, 157, 80, 50, 14, style_none},
          {IDC_STATIC, control_kind::label, OVERWRITE_TEXT_BEFORE, 7, 7, 83, 8, style_none},
          {IDC_OVERWRITTEN_FILE, control_kind::label, "c:\\filename", 31, 18, 197, 9, style_none},
          {IDC_STATIC, control_kind::label, OVERWRITE_TEXT_AFTER, 7, 31, 221, 16, style_none},
          {IDC_ABORT, control_kind::push_button, BUTTON_ABORT, 27, 80, 50, 14, style_none},
          {IDC_STATIC, control_kind::label, OVERWRITE_ADVICE, 7, 47, 221, 24, style_none},
      }};
  return page;
}

}  // namespace

const char* setup_string(int id) {
  switch (id) {
    case IDS_WINDOW_TITLE:
      return "setup";
    case IDS_WINDOW_CLASS:
      return "SETUP";
    default:
      return nullptr;
  }
}

std::vector<std::pair<int, const char*>> setup_strings() {
  return {{IDS_WINDOW_TITLE, setup_string(IDS_WINDOW_TITLE)}, {IDS_WINDOW_CLASS, setup_string(IDS_WINDOW_CLASS)}};
}

const dialog_template& page_template(int id) {
  switch (id) {
    case IDD_DIRECTORY_PAGE:
      return directory_page();
    case IDD_INSTALL_PAGE:
      return install_page();
    case IDD_SHORTCUT_PAGE:
      return shortcut_page();
    case IDD_OVERWRITE_PAGE:
      return overwrite_page();
    default:
      return message_page();
  }
}

std::string credit_text() {
  return std::string("Setup Program by ") + LIBRARY_AUTHOR + ", " + AUTHOR_ADDRESS;
}

page_end page_answer(int button) {
  return button == IDC_FORWARD ? page_end::forward : page_end::cancel;
}

overwrite_answer overwrite_answer_of(int button) {
  switch (button) {
    case IDC_OVERWRITE:
      return overwrite_answer::overwrite;
    case IDC_ABORT:
      return overwrite_answer::abort;
    default:
      return overwrite_answer::skip;
  }
}
