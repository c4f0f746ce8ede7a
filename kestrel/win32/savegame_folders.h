// The folders the user added in Open Savegame, which the look-up for
// installs does not reach: kept in the editor's settings
// (HKCU\Software\Tavon\Kestrel\Savegames, value Folders, one a line; a
// Windows path holds no line break).
#pragma once

#include <string>
#include <vector>

std::vector<std::string> savegame_folders_setting();
// Adds folder to the setting, once; false when the settings refuse.
bool add_savegame_folder(const std::string& folder);
