#include "platform/wine_prefix.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

// A Windows program runs in no Wine prefix (under Wine too, it sees the
// prefix as its own machine): there is no prefix folder, and a Windows
// path is the path itself.

std::string wine_prefix_folder() { return ""; }

wine_path wine_unix_path(const std::string&, const std::string& windows_path) {
  wine_path path;
  path.path = windows_path;
  path.found = !windows_path.empty() &&
               GetFileAttributesW(to_wide_path(windows_path).c_str()) != INVALID_FILE_ATTRIBUTES;
  return path;
}
