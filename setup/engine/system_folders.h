// This system's places for what the setup writes outside its overrides
// (setup_folders.h applies those): on Linux below the home folder
// (system_folders_linux.cpp), on Windows the user's own known folders
// (system_folders_windows.cpp), since an ordinary user may not write
// C:\Windows, its System32 or C:\ there. Each is empty when the system
// cannot tell it; none is created.
#pragma once

#include <string>

// The Windows folder: the user's data folder (~/.local/share), on Windows
// the local application data folder.
std::string default_windows_directory();

// The system folder: ~/.local/lib; on Windows a folder of shared files
// below the Windows folder.
std::string default_system_directory();

// The Start menu's Programs folder: ~/.local/share/applications; on
// Windows the user's own (FOLDERID_Programs).
std::string default_programs_directory();

// The install folder when the package names none, ending in a separator:
// the home folder; on Windows the folder for the user's own programs
// (FOLDERID_UserProgramFiles).
std::string default_install_directory();

// A folder with a drive ("C:\Program Files\Star Chart"), as a package or
// the user wrote it, on this system: on Windows the folder itself; on Linux
// the same path below the home folder, '\' separating.
std::string folder_with_drive(const std::string& folder);
