#include "setup/engine/uninstall_entry.h"

// Linux's desktops list programs by their desktop entries, which the
// shortcut already is; there is no list of installs to add to.
bool system_lists_programs() { return false; }

bool add_uninstall_entry(const uninstall_entry&, std::string&) { return true; }

bool remove_uninstall_entry(const std::string&, std::string&) { return true; }
