// The application's shortcut: a freedesktop desktop entry "Title.desktop"
// in a folder below the Programs folder. create_shortcut and create_link are
// members of SETUP_TYPE (setup/setupconfig.h); the entry's text is made here.
#pragma once

#include <string>

#include "platform/desktop_entry.h"

// The file name suffix of a shortcut.
constexpr const char* SHORTCUT_SUFFIX = ".desktop";

// The desktop entry of a shortcut to target, which starts in working_dir;
// a folder as the target is opened with the desktop's file manager.
std::string desktop_entry_text(const std::string& title, const std::string& target,
                               const std::string& working_dir, bool target_is_folder);
