// A shortcut of the Windows shell: a ".lnk" file, as the Start menu's
// Programs folder holds them. Windows only: the Linux build writes a desktop
// entry in its place (platform/desktop_entry.h).
#pragma once

#include <string>

struct shell_link {
  std::string target;            // the program it starts
  std::string arguments;         // its command line after the program, as cmd would pass it
  std::string working_folder;    // the folder it starts in
  std::string description;       // the shortcut's comment (its tooltip)
};

// Writes link (a path ending in ".lnk") through IShellLinkW and
// IPersistFile, replacing a shortcut there. False, with problem telling
// why in the system's words, when it could not be written.
bool write_shell_link(const std::string& path, const shell_link& link, std::string& problem);
