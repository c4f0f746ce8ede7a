// kestrel-cli's messages: a usage error with the usage text, and a failure
// with a file. Names and arguments from outside reach the terminal with
// their control characters shown as escapes, so that an escape sequence in
// a file name is shown rather than acted on.
#pragma once

#include <iosfwd>
#include <string>

class CRGSaveGame;

// The usage text, "Usage: kestrel-cli list FILE\n...".
std::string usage();

// "kestrel-cli: PROBLEM" and the usage; CLI_USAGE.
int usage_error(std::ostream& err, const std::string& problem);

// "kestrel-cli: PATH: MESSAGE"; CLI_FAILED.
int file_error(std::ostream& err, const std::string& path, const std::string& message);

// file_error with the savegame's last failure and the system's reason.
int code_error(std::ostream& err, const std::string& path, const CRGSaveGame& savegame);
