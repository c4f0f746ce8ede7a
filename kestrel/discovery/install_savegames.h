// The savegames of every install found, each with its install and whether
// it loads: what kestrel-cli saves lists and the editor's Open Savegame
// dialog offers.
#pragma once

#include <cstddef>
#include <functional>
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

// What heads the list of every install's savegames: the look-up still
// running, nothing found (why, a line each; the last says how to add a
// folder), installs without savegames, or the list; then the launcher
// files that could not be read and a look-up cut short. shown turns the
// paths in the lines into what the window shows (the home folder as "~").
std::string savegame_list_heading(const game_discovery& found, bool looking, bool any_savegames,
                                  const std::function<std::string(const std::string&)>& shown = {});

// The first install's savegame folder made the current folder and
// returned; without any install, the folder that the original's key names,
// as find_savegame_folder() gives it.
std::string enter_first_savegame_folder(const game_discovery& found);

// The editor's start, before any look-up: the folder that the original's
// key names (one registry file read), or else the first install that the
// last look-up kept in its cache, made the current folder and returned;
// empty, the current folder as it was, when neither gives one.
std::string enter_start_folder();
