#include "setup/engine/uninstall_script.h"

#include <algorithm>

#include "lib/genstrin.h"
#include "platform/utf8_path.h"

namespace {

constexpr const char* FIRST_LINE_START = "This file uninstalls the ";
constexpr const char* FIRST_LINE_END = " application.  The uninstallation";
constexpr const char* SECOND_LINE = "may fail if the setup log has been moved or deleted since the setup.";

std::string with_backslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

bool beyond_ascii(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// cmd reads a batch file in the console's code page, which mangles every
// byte beyond ASCII: the log's name carries such bytes as %XX (each %
// doubled in the file), which the uninstaller decodes.
std::string batch_quoted_ascii(const std::string& text) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80)
      quoted += std::string("%%") + HEX[byte >> 4] + HEX[byte & 0x0F];
    else
      quoted += c == '%' ? std::string("%%") : std::string(1, c);
  }
  return quoted + "\"";
}

// The uninstaller's path for the batch file. One beyond ASCII (a user's
// name in the local application data's path) is written from
// %LOCALAPPDATA% on when it lies below it, since cmd expands the variable
// without a code page.
std::string batch_uninstaller(const std::string& uninstaller, const std::string& local_data) {
  const std::string path = with_backslashes(uninstaller);
  const std::string base = with_backslashes(local_data);
  if (!beyond_ascii(path) || base.empty() || path.compare(0, base.size(), base) != 0 ||
      path.size() == base.size() || (path[base.size()] != '\\' && base.back() != '\\'))
    return batch_quoted(path);
  const std::string rest = batch_quoted(path.substr(base.size()));
  return std::string("\"%LOCALAPPDATA%") + (base.back() == '\\' ? "\\" : "") + rest.substr(1);
}

}  // namespace

std::string command_word(const std::string& text, script_form form) {
  // Typed by the user into cmd: in Windows' separators.
  return form == script_form::windows_batch ? "\"" + shown_path(text) + "\"" : shell_quoted(text);
}

std::string batch_quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) quoted += c == '%' ? std::string("%%") : std::string(1, c);
  return quoted + "\"";
}

std::string percent_decoded(const std::string& text) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0) {
      decoded += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::string uninstall_script(const std::string& title, const std::string& uninstaller,
                             const std::string& log_name, script_form form,
                             const std::string& local_data) {
  const std::string first = FIRST_LINE_START + title + FIRST_LINE_END;
  if (form == script_form::windows_batch) {
    // cmd reads a batch file line by line as Windows writes lines; "%*"
    // passes on the script's arguments, as "$@" does in the shell's form.
    return "rem " + first + "\r\nrem " + SECOND_LINE + "\r\n" +
           batch_uninstaller(uninstaller, local_data) + " %* -- " +
           batch_quoted_ascii(with_backslashes(log_name)) + "\r\n";
  }
  return "#!/bin/sh\n# " + first + "\n# " + SECOND_LINE + "\n" + shell_quoted(uninstaller) +
         " \"$@\" -- " + shell_quoted(log_name) + "\n";
}
