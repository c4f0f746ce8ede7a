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

// Closes the stream behind out once a command is done; false, with errno
// telling why, when the last of the output could not be written.
using output_closer = bool (*)();

// Runs one command; arguments come without the program's name. Results go to
// out, messages to err; close_out, when given, closes out at the end.
// Returns the exit status. Output that cannot be written is said on err: it
// fails a command whose result is that output (list, records, where, saves,
// --help, --version); after a command whose result is the files it changed
// (set, register, unregister), the status stays.
int run_cli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
            output_closer close_out = nullptr);

