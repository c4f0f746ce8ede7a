// The savegames of every install found, each with its install and whether
// it loads: what kestrel-cli saves lists and the editor's Open Savegame
// dialog offers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kestrel/discovery/game_discovery.h"

struct install_savegame {
  std::size_t install;  // its index in the installs
  savegame_slot slot;
  bool loads = false;
  std::string problem;  // why it does not load, with the system's reason
};

// The slots of each install in turn, each install's sorted by slot; every
// file is loaded once to tell whether it loads.
std::vector<install_savegame> list_install_savegames(const std::vector<game_install>& installs);

// The editor's start: the first install's savegame folder made the current
// folder and returned; without any install, the folder that the original's
// key names, as find_savegame_folder() gives it.
std::string enter_first_savegame_folder(const game_discovery& found);
