// Text at the boundary with Windows: the toolset keeps UTF-8 inside, and
// every Windows call takes and gives UTF-16 (the W functions), so that a
// name beyond ASCII survives whatever the ANSI code page is.
#pragma once

#include <string>

// UTF-8 to UTF-16; an invalid byte becomes U+FFFD.
std::wstring to_wide(const std::string& utf8);

// A path for a W function: UTF-16, and one of MAX_PATH characters or more
// made absolute in the "\\?\" form, which lifts that limit (Windows
// refuses the plain form beyond it; Wine does not, so only this conversion
// can be tested there).
std::wstring to_wide_path(const std::string& path);

// The longest name of one folder or file that Windows' file systems keep.
constexpr std::size_t LONGEST_NAME = 255;

// True when a component of path (between separators) is longer than that.
bool has_overlong_name(const std::string& path);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string to_utf8(const std::wstring& wide);

// errno's number for a Windows error code (GetLastError), so that the
// callers see the same numbers as on Linux; EIO for codes without one.
int errno_from_windows_error(unsigned long code);
