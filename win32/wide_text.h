// Texts across the Win32 boundary: UTF-8 inside the programs, UTF-16 for
// the W functions.
#pragma once

#include <string>

namespace win32 {

std::wstring wide_text(const std::string& text);
std::string utf8_text(const std::wstring& text);

}  // namespace win32
