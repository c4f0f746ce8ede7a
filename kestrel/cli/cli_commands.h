// kestrel-cli: shows a savegame's items and records in a terminal and
// changes an item's values, through the same core as the editor.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses.
enum cli_status : int {
  CLI_OK = 0,
  CLI_FAILED = 1,  // the file could not be read or written
  CLI_USAGE = 2,   // the arguments make no command
};

// Runs one command; arguments come without the program's name. Results go to
// out, messages to err. Returns the exit status.
int run_cli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
