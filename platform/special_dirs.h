// The folders outside its install folder that the setup program writes to:
// its stand-ins for the Windows folder, the system folder and the Programs
// folder of the Start menu.
#pragma once

#include <string>

// $SETUP_WINDOWS_DIR as given; otherwise $XDG_DATA_HOME, or ~/.local/share
// when that is unset, created when missing. Empty when there is no folder.
std::string windows_directory();

// $SETUP_SYSTEM_DIR as given; otherwise ~/.local/lib, created when missing.
// Empty when there is no folder.
std::string system_directory();

// $SETUP_PROGRAMS_DIR as given; otherwise the applications folder below the
// data folder (~/.local/share/applications), created when missing. Empty when
// there is no folder.
std::string programs_directory();
