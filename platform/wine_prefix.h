// The Wine prefix that a Windows program such as the game runs in: its
// folder and the way it maps the program's drive paths onto Linux folders.
// The Windows build runs in no prefix: there the folder is empty and a
// Windows path is the path itself, found when it is there.
#pragma once

#include <string>

// $WINEPREFIX, or ~/.wine when that is unset or empty. Empty when neither
// gives a name.
std::string wine_prefix_folder();

// A Windows path turned into a Linux path, as far as it could be found.
struct wine_path {
  std::string path;    // '/' separated; ends in '/' when the Windows path ends in a separator
  bool found = false;  // every part of it exists
};

// Maps windows_path through the prefix's drive links ("C:\..." through
// prefix/dosdevices/c:, the drive letter in any case, the link followed).
// Each part is matched on disk without regard to case, as Windows does; a
// part that is not there, and all after it, stay as written. A ".." at a
// drive's root stays at the root, as on Windows, so that the result never
// leaves the drive's folder. A path without
// a drive stays relative to the current folder; a path from the root of no
// drive ("\share", "\\server\share") is never found.
wine_path wine_unix_path(const std::string& prefix, const std::string& windows_path);
