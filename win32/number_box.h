// An edit control made a box for whole numbers: from the keyboard it takes
// what framework/document/number_text.h says (digits, one minus at the
// start); pasted text goes in as it is, as on Linux.
#pragma once

#include <windows.h>

namespace win32 {

void make_number_box(HWND edit);

}  // namespace win32
