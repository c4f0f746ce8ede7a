#include "win32/number_box.h"

#include <commctrl.h>

#include <string>

#include "framework/document/number_text.h"
#include "platform/windows/wide_text.h"

namespace win32 {

namespace {

LRESULT CALLBACK number_box_procedure(HWND edit, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  // A printable character typed (control characters move, delete, copy).
  if (message == WM_CHAR && w >= 0x20 && w != 0x7f) {
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring typed(1, static_cast<wchar_t>(w));
    if (!fw::number_box_takes(to_utf8(text), to_utf8(typed), start, start == 0 && end > start)) {
      MessageBeep(MB_OK);
      return 0;
    }
  }
  return DefSubclassProc(edit, message, w, l);
}

}  // namespace

void make_number_box(HWND edit) { SetWindowSubclass(edit, number_box_procedure, 1, 0); }

}  // namespace win32
