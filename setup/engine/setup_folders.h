// The folders outside its install folder that the setup program writes to:
// its stand-ins for the Windows folder, the system folder and the Programs
// folder of the Start menu, each with the variable that overrides it; and
// where the toolset's own uninstaller lies.
#pragma once

#include <string>

// Each override is taken against the current folder when it is relative,
// so that the setup log and the uninstall script name absolute paths.
// None of these creates a folder: asking where a folder is (for --help, a
// cancelled setup, the uninstaller) leaves the home folder as it was. An
// install makes a default folder, logged, once something goes into it; an
// override names a folder that must be there.

// $SETUP_WINDOWS_DIR; otherwise the user's data folder (~/.local/share).
// Empty when there is no home folder.
std::string windows_directory();

// $SETUP_SYSTEM_DIR; otherwise ~/.local/lib. Empty when there is no home
// folder.
std::string system_directory();

// $SETUP_PROGRAMS_DIR; otherwise the applications folder below the
// data folder (~/.local/share/applications). Empty when there is no home
// folder.
std::string programs_directory();

// The toolset's own uninstaller, for a package that has none:
// $SETUP_UNINSTALLER when set; otherwise "uninstal" beside the running
// program, else where the toolset's programs are installed, whichever is a
// file. Empty when there is none.
std::string toolset_uninstaller();

// The part file name that belongs to the uninstaller at the path
// uninstaller: beside it, else in the toolset's parts folder as installed
// relative to the programs' folder (lib/kestrel-toolset/parts beside bin/ below
// the install prefix, whatever the prefix), so that an installed toolset's
// uninstaller finds the part installed for it. Empty when neither is a file.
std::string uninstaller_part(const std::string& uninstaller, const std::string& name);

// The Windows and system folders of one setup, looked up once, each ending
// in a separator; empty when there is none.
struct setup_folders {
  std::string windows_dir;
  std::string system_dir;
  // Not overridden: the install may make the folder, with its parents.
  bool windows_default = false;
  bool system_default = false;

  static setup_folders looked_up();
};
