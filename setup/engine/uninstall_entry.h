// An install's entry in the system's own list of installed programs, where
// the user finds and removes it: on Windows a key of its own below
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall
// (uninstall_entry_windows.cpp). Linux has no such list: an install there
// has no entry (uninstall_entry_linux.cpp).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "setup/engine/setup_config.h"

// The folder of the per-user list below HKEY_CURRENT_USER.
constexpr char UNINSTALL_LIST_KEY[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// How the setup log names a key below HKEY_CURRENT_USER.
constexpr char USER_KEY_ROOT[] = "HKEY_CURRENT_USER\\";

// The key that a logged name stands for below HKEY_CURRENT_USER; empty
// for a name that is not one below it.
std::string key_below_user_root(const std::string& logged);

struct uninstall_entry {
  std::string key;  // below HKEY_CURRENT_USER
  std::vector<std::pair<std::string, std::string>> values;  // name, text
};

// The entry of the install that config describes and whose setup log is
// log_path (absolute): its key is named after the log (the title, with the
// log's letter for a second install of it), DisplayName the title,
// UninstallString the uninstaller with the log, InstallLocation the install
// folder, then Publisher, URLInfoAbout and HelpLink (a mailto: of the
// address) when the package names its author, web site and address. The
// uninstaller's path and the log are written with Windows' backslashes and
// quoted as the shell's command line takes them.
uninstall_entry uninstall_entry_of(const setup_config& config, const std::string& uninstaller,
                                   const std::string& log_path);

// Whether this system keeps a list of programs.
bool system_lists_programs();

// Writes entry into the list; false, with problem in the system's words,
// when it could not be written. Nothing is written where the system keeps
// no list.
bool add_uninstall_entry(const uninstall_entry& entry, std::string& problem);

// Removes the entry with the key, also when it is no longer there; false,
// with problem, when it stayed.
bool remove_uninstall_entry(const std::string& key, std::string& problem);
