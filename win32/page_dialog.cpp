#include "win32/page_dialog.h"

#include "win32/dialog_template.h"
#include "platform/windows/wide_text.h"

namespace win32 {

namespace {

// Every dialog of the program that is up, so that the message loops give
// each its keyboard handling (Tab, Enter, Escape, access keys).
std::set<HWND>& dialogs_up() {
  static std::set<HWND> up;
  return up;
}

bool dialog_message(MSG& message) {
  for (HWND dialog : dialogs_up())
    if (IsDialogMessageW(dialog, &message)) return true;
  return false;
}

void dispatch(MSG& message) {
  if (dialog_message(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

PageDialog::PageDialog(const fw::dialog_template& dialog, HWND owner) : owner_(owner) {
  window_ = create_dialog(dialog, dialog_frame::popup, owner, procedure, reinterpret_cast<LPARAM>(this));
  if (window_ != nullptr) dialogs_up().insert(window_);
}

PageDialog::~PageDialog() {
  if (window_ == nullptr) return;
  dialogs_up().erase(window_);
  // The owner gets the keyboard back before the dialog goes, so that no
  // other program's window comes to the front in between.
  if (owner_ != nullptr) {
    EnableWindow(owner_, TRUE);
    SetActiveWindow(owner_);
  }
  DestroyWindow(window_);
}

void PageDialog::set_caption(const std::string& text) { SetWindowTextW(window_, to_wide(text).c_str()); }

void PageDialog::set_text(int id, const std::string& text) {
  SetDlgItemTextW(window_, id, to_wide(text).c_str());
}

std::string PageDialog::text(int id) const {
  HWND item = control(id);
  const int length = GetWindowTextLengthW(item);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(item, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return to_utf8(text);
}

void PageDialog::show_control(int id, bool shown) { ShowWindow(control(id), shown ? SW_SHOW : SW_HIDE); }

void PageDialog::show() {
  if (!visible()) {
    ShowWindow(window_, SW_SHOW);
    if (focus_id_ != 0) SetFocus(control(focus_id_));
  }
  UpdateWindow(window_);
}

int PageDialog::wait() {
  if (window_ == nullptr) return 0;
  ended_ = 0;
  if (owner_ != nullptr) EnableWindow(owner_, FALSE);
  show();
  MSG message;
  while (ended_ == 0) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // Passed on, so that the program's own loop ends too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got < 0) break;
    dispatch(message);
  }
  return ended_;
}

void PageDialog::pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    dispatch(message);
  }
}

void PageDialog::pressed(int id) {
  auto handler = handlers_.find(id);
  if (handler != handlers_.end()) {
    // A copy: the handler may set another one for the same button.
    std::function<void()> run = handler->second;
    run();
  }
  if (ends_.count(id) != 0) ended_ = id;
}

INT_PTR CALLBACK PageDialog::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, DWLP_USER, l);
    // The keyboard goes where focus_at_start says, not to the first control.
    return FALSE;
  }
  auto* self = reinterpret_cast<PageDialog*>(GetWindowLongPtrW(window, DWLP_USER));
  if (self == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(w) == BN_CLICKED) {
        const int id = LOWORD(w);
        // Escape comes as IDCANCEL, which no table uses for a control.
        self->pressed(id == IDCANCEL ? self->close_id_ : id);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      self->pressed(self->close_id_);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace win32
