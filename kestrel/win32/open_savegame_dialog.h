// File > Open Savegame...: every savegame of every install of the game
// found, each with its install, slot, the time it was saved, its size and
// whether it loads. Opened while the look-up still runs, it shows the
// installs found so far under "Looking for installs..." and fills in as
// the look-up goes on.
#pragma once

#include <windows.h>

#include <string>

class InstallSearch;

// The file of the savegame chosen, or an empty text when the user cancels.
std::string choose_savegame(HWND owner, InstallSearch& search);
