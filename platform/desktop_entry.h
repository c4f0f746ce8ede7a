// The text rules of freedesktop desktop entries, the files that stand in for
// the shell's links and its registered file types.
#pragma once

#include <string>

// A key's value of the type string that a reader turns back into text:
// backslashes, line ends and tabs escaped, leading blanks kept.
std::string desktop_string(const std::string& text);

// One argument of an Exec line, before the string escapes: quoted, with
// quotes, '`', '$' and '\' escaped and '%' doubled, so that the launcher
// passes text on exactly.
std::string desktop_exec_argument(const std::string& text);

// The program of an Exec value as a key's line holds it (string escapes and
// all): its first argument, unquoted as a launcher does. Empty when there
// is none.
std::string desktop_exec_program(const std::string& exec_value);
