#include "win32/document_messages.h"

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "framework/document/messages.h"
#include "platform/windows/wide_text.h"

namespace win32 {

namespace {

std::wstring& caption_text() {
  static std::wstring caption;
  return caption;
}

int box(const std::string& text, UINT style) {
  return MessageBoxW(GetActiveWindow(), to_wide(text).c_str(), caption_text().c_str(), style);
}

// The answers as the task dialog's own buttons; the last one is what
// Escape and the close box give.
int ask_choice(const std::string& text, const std::vector<std::string>& answers, int first_choice) {
  const std::wstring content = to_wide(text);
  std::vector<std::wstring> labels;
  for (const std::string& answer : answers) labels.push_back(to_wide(answer));
  std::vector<TASKDIALOG_BUTTON> buttons;
  constexpr int FIRST_ID = 100;
  for (std::size_t i = 0; i < labels.size(); ++i)
    buttons.push_back(TASKDIALOG_BUTTON{FIRST_ID + static_cast<int>(i), labels[i].c_str()});
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = GetActiveWindow();
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
  config.pszWindowTitle = caption_text().c_str();
  config.pszMainIcon = TD_WARNING_ICON;
  config.pszContent = content.c_str();
  config.cButtons = static_cast<UINT>(buttons.size());
  config.pButtons = buttons.data();
  config.nDefaultButton = FIRST_ID + first_choice;
  int pressed = 0;
  if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) return static_cast<int>(answers.size()) - 1;
  if (pressed < FIRST_ID || pressed >= FIRST_ID + static_cast<int>(answers.size()))
    return static_cast<int>(answers.size()) - 1;
  return pressed - FIRST_ID;
}

}  // namespace

void install_document_messages(const std::string& caption) {
  caption_text() = to_wide(caption);
  fw::set_message_box_handler([](const std::string& text, fw::box_icon icon) {
    box(text, MB_OK | (icon == fw::box_icon::warning ? MB_ICONWARNING : MB_ICONINFORMATION));
  });
  fw::set_save_changes_handler([](const std::string& name) {
    switch (box(fw::save_changes_text(name), MB_YESNOCANCEL | MB_ICONQUESTION)) {
      case IDYES:
        return fw::save_answer::yes;
      case IDNO:
        return fw::save_answer::no;
      default:
        return fw::save_answer::cancel;
    }
  });
  fw::set_yes_no_handler([](const std::string& text) { return box(text, MB_YESNO | MB_ICONQUESTION) == IDYES; });
  fw::set_choice_handler(ask_choice);
  fw::set_busy_handler([](bool busy) { SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW)); });
}

}  // namespace win32
