// Choosing a folder with the system's folder dialog (IFileDialog with
// FOS_PICKFOLDERS), UTF-8 paths in and out.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win32 {

// The folder chosen, or nothing when the user cancelled or the dialog could
// not be shown. start is where the dialog opens, when it exists.
std::optional<std::string> choose_folder(HWND owner, const std::string& title, const std::string& start);

}  // namespace win32
