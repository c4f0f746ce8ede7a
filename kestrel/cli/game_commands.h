// kestrel-cli's commands about the game's installation: where its saves
// are, which saves there are, and the savegame type registered with the
// desktop.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// where: prints the savegame folder that the editor starts in.
int print_savegame_folder(std::ostream& out, std::ostream& err);

// saves: one line per savegame in that folder.
int list_savegames(std::ostream& out, std::ostream& err);

// register [EDITOR]: the savegame type and the editor's desktop entry;
// without EDITOR the editor beside this program.
int register_savegame_type(const std::vector<std::string>& arguments, std::ostream& out,
                           std::ostream& err);

// unregister: the two files removed again.
int unregister_savegame_type(std::ostream& out, std::ostream& err);
