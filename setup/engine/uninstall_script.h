// The script that the setup writes into the install folder, which starts
// the uninstaller with the setup log: a shell script on Linux, a batch file
// on Windows, each in the language of the system's own command
// interpreter.
#pragma once

#include <string>

enum class script_form {
  posix_shell,    // uninstal.sh for /bin/sh
  windows_batch,  // uninstal.bat for cmd
};

#ifdef _WIN32
constexpr script_form NATIVE_SCRIPT_FORM = script_form::windows_batch;
#else
constexpr script_form NATIVE_SCRIPT_FORM = script_form::posix_shell;
#endif

// The script's file name in the install folder.
constexpr const char* uninstall_script_name(script_form form = NATIVE_SCRIPT_FORM) {
  return form == script_form::windows_batch ? "uninstal.bat" : "uninstal.sh";
}

// The script for title, starting uninstaller with the script's own
// arguments and then log_name (relative to the Windows folder), the two
// paths quoted so that the interpreter reads them back exactly. Two comment
// lines say what it is for. The batch form has Windows' line ends and
// backslashes, and only ASCII outside its comments, since cmd reads it in
// the console's code page: the log name's other bytes as %XX (see
// percent_decoded), and an uninstaller's path beyond ASCII below
// local_data (the user's local application data) from %LOCALAPPDATA% on.
std::string uninstall_script(const std::string& title, const std::string& uninstaller,
                             const std::string& log_name, script_form form = NATIVE_SCRIPT_FORM,
                             const std::string& local_data = std::string());

// text with each %XX (two hexadecimal digits) turned into that byte: the
// log name as the batch file passes it on.
std::string percent_decoded(const std::string& text);

// text as one word of a command the user types into this system's command
// interpreter: quoted for the shell on Linux, in double quotes for cmd on
// Windows (which no Windows file name holds).
std::string command_word(const std::string& text, script_form form = NATIVE_SCRIPT_FORM);

// text as one word for cmd in a batch file: in double quotes (which no
// Windows file name holds), with each % doubled, since a batch file expands
// %...% even there.
std::string batch_quoted(const std::string& text);
