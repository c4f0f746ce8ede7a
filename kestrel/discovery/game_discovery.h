// Every install of the game on this machine, found through the places
// where Redguard is kept today: the original CD release's registry key,
// GOG's key, the launchers' prefixes and game folders, and a folder the
// user names. Each install is its savegame folder, found once.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "kestrel/discovery/launcher_places.h"
#include "kestrel/savegame_folder.h"

// A folder the user names for the saves, read at every look-up.
constexpr char SAVEGAME_DIR_VARIABLE[] = "KESTREL_SAVEGAME_DIR";

// GOG's key below HKEY_LOCAL_MACHINE: one subkey per game, its id, with the
// values gameName and path.
constexpr char GOG_GAMES_KEY[] = "Software\\GOG.com\\Games";

// A savegame folder is at most this many levels below its game's folder.
constexpr int SAVEGAME_FOLDER_DEPTH = 3;

struct game_install {
  std::string savegame_folder;  // absolute, links resolved, ending in '/'
  std::string source;           // what found it, for people
  std::string store = "";       // "Steam" or "GOG" when the store's own files name it
};

// What found an install, for people: its store before its source when it
// has one ("GOG: GOG key in prefix /home/me/.wine").
std::string install_origin(const game_install& install);

struct discovery_options {
  // Folders the editor's settings name, after KESTREL_SAVEGAME_DIR.
  std::vector<std::string> user_folders;
  // The prefixes and game folders of rules a to d are looked in for this
  // long at most; the rest is left out.
  std::chrono::milliseconds budget{3000};
  // Then the named folders of rule e, for this long at most, so that a
  // folder the user names is looked in however long the launchers took.
  std::chrono::milliseconds named_folders_budget{3000};
  // Told of each install as it is found, on the thread that looks, so that
  // a window can show it before the look-up ends.
  std::function<void(const game_install& install)> found;
  // Set from another thread to end the look-up early, which then ends as
  // one out of time.
  const std::atomic<bool>* cancelled = nullptr;
};

struct game_discovery {
  // In the order of the rules; the editor starts in the first.
  std::vector<game_install> installs;
  // Launchers' files that could not be read or understood, and named
  // folders that are none.
  std::vector<passed_over_file> passed_over;
  // The original's key in $WINEPREFIX or ~/.wine: with no install at all,
  // what it lacks is what a user can act on.
  savegame_folder_lookup original;
  // The original's registry file was passed over (a pipe, too large): the
  // original's status says no more than that its key was not read.
  bool original_unread = false;
  bool out_of_time = false;
  // Each launcher, in the order looked at.
  std::vector<launcher_summary> launchers;
};

// With no install found, what was looked at and why it gave nothing, one
// line each: the original's key, each launcher whose files were read or
// that named places, the files passed over (the first few), a look-up cut
// short, and how to name the folder.
std::vector<std::string> nothing_found_report(const game_discovery& found);

// The same in a short line, for a status bar: the places looked in.
std::string nothing_found_summary(const game_discovery& found);

// Looks, in this order:
// a. the original's key in $WINEPREFIX or ~/.wine (the folder as the
//    editor has always found it);
// b. GOG's key in that prefix, for a game whose gameName names Redguard:
//    its path, through the prefix's drives, as a game folder;
// c. the launchers (Steam, Lutris, Heroic, Bottles): a and b in each of
//    their prefixes (or in its folder pfx, where Proton keeps the prefix
//    proper), and each game folder they name;
// d. in a game folder, each savegame folder: a folder SAVEGAME, in any
//    case, at most SAVEGAME_FOLDER_DEPTH levels below, holding a slot
//    SAVEGAME.NNN with its SAVEGAME.SAV; a game folder holding GOG's
//    goggame-<product>.info of the game is GOG's;
// e. KESTREL_SAVEGAME_DIR and the user's folders: the savegame folders
//    below one (as in d), or, when the walk below it found none and got to
//    its end, the folder itself.
// An install reached twice (by the same real path) keeps its first source.
game_discovery discover_game_installs(const discovery_options& options = {});
