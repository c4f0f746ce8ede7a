#include "win32/message_box.h"

#include "platform/windows/wide_text.h"

namespace win32 {

bool message_box(HWND owner, box_kind kind, const std::string& caption, const std::string& text) {
  UINT style = MB_OK | MB_ICONINFORMATION;
  switch (kind) {
    case box_kind::information:
      break;
    case box_kind::question:
      style = MB_YESNO | MB_ICONQUESTION;
      break;
    case box_kind::warning:
      style = MB_OK | MB_ICONWARNING;
      break;
    case box_kind::error:
      style = MB_OK | MB_ICONERROR;
      break;
  }
  // Without an owner the box still comes to the front of the user's windows.
  if (owner == nullptr) style |= MB_SETFOREGROUND;
  const int answer = MessageBoxW(owner, to_wide(text).c_str(), to_wide(caption).c_str(), style);
  return answer == IDOK || answer == IDYES;
}

}  // namespace win32
