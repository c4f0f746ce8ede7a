// kestrel-cli's commands about the game's installation: where its saves
// are, which saves there are, and the savegame type registered with the
// desktop.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// How where and saves print what they found.
struct install_listing {
  bool verbose = false;  // where: each folder's source, and the files passed over
  bool json = false;     // one JSON object, for scripts
};

// where: the savegame folder of every install of the game, one a line, the
// one the editor starts in first.
int print_savegame_folders(const install_listing& how, std::ostream& out, std::ostream& err);

// saves: the savegames of every install, under their install.
int list_savegames(const install_listing& how, std::ostream& out, std::ostream& err);

// backup-all: a backup of every savegame of every install, but those whose
// newest backup is the same bytes; one line for each.
int back_up_all_command(std::ostream& out, std::ostream& err);

// register [EDITOR]: the savegame type and the editor's desktop entry;
// without EDITOR the editor beside this program.
int register_savegame_type(const std::vector<std::string>& arguments, std::ostream& out,
                           std::ostream& err);

// unregister: the two files removed again.
int unregister_savegame_type(std::ostream& out, std::ostream& err);
