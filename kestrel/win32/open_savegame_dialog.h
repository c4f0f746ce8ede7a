// File > Open Savegame...: every savegame of every install of the game
// found, each with its install, slot, the time it was saved, its size and
// whether it loads. Opened while the look-up still runs, it shows the
// installs found so far under "Looking for installs..." and fills in as
// the look-up goes on. Add Folder... names a folder that the look-up does
// not reach.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class InstallSearch;

// The file of the savegame chosen, or an empty text when the user cancels.
// folder_added keeps a folder that Add Folder... chose and starts the
// look-up again with it.
std::string choose_savegame(HWND owner, InstallSearch& search,
                            const std::function<void(const std::string& folder)>& folder_added);
