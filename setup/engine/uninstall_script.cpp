#include "setup/engine/uninstall_script.h"

#include <algorithm>

#include "lib/genstrin.h"

namespace {

constexpr const char* FIRST_LINE_START = "This file uninstalls the ";
constexpr const char* FIRST_LINE_END = " application.  The uninstallation";
constexpr const char* SECOND_LINE = "may fail if the setup log has been moved or deleted since the setup.";

std::string with_backslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

std::string command_word(const std::string& text, script_form form) {
  return form == script_form::windows_batch ? "\"" + text + "\"" : shell_quoted(text);
}

std::string batch_quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) quoted += c == '%' ? std::string("%%") : std::string(1, c);
  return quoted + "\"";
}

std::string uninstall_script(const std::string& title, const std::string& uninstaller,
                             const std::string& log_name, script_form form) {
  const std::string first = FIRST_LINE_START + title + FIRST_LINE_END;
  if (form == script_form::windows_batch) {
    // cmd reads a batch file line by line as Windows writes lines; "%*"
    // passes on the script's arguments, as "$@" does in the shell's form.
    return "rem " + first + "\r\nrem " + SECOND_LINE + "\r\n" +
           batch_quoted(with_backslashes(uninstaller)) + " %* -- " +
           batch_quoted(with_backslashes(log_name)) + "\r\n";
  }
  return "#!/bin/sh\n# " + first + "\n# " + SECOND_LINE + "\n" + shell_quoted(uninstaller) +
         " \"$@\" -- " + shell_quoted(log_name) + "\n";
}
