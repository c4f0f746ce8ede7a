// The text rules alone, with no system call: the same on every system.
#include "platform/desktop_entry.h"

std::string desktop_string(const std::string& text) {
  std::string value;
  bool leading = true;
  for (char c : text) {
    // Stays true only up to the first character that is no blank: "  a b" gives "\s\sa b", the
    // inner blank kept plain.
    leading = leading && c == ' ';
    switch (c) {
      case '\\': value += "\\\\"; break;
      case '\n': value += "\\n"; break;
      case '\t': value += "\\t"; break;
      case '\r': value += "\\r"; break;
      // A reader drops blanks after the '='.
      case ' ': value += leading ? "\\s" : " "; break;
      default: value += c;
    }
  }
  return value;
}

std::string desktop_exec_argument(const std::string& text) {
  std::string argument = "\"";
  for (char c : text) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      argument += '\\';
      argument += c;
    } else if (c == '%') {
      argument += "%%";
    } else {
      argument += c;
    }
  }
  return argument + "\"";
}

std::string desktop_exec_program(const std::string& exec_value) {
  // The string escapes first, then the Exec quoting, as a launcher reads.
  std::string text;
  for (std::size_t i = 0; i < exec_value.size(); ++i) {
    char c = exec_value[i];
    if (c == '\\' && i + 1 < exec_value.size()) {
      const char next = exec_value[++i];
      // An unlisted escape yields the character after the backslash; a lone backslash at the very
      // end is kept.
      c = next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    text += c;
  }
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return "";
  std::string program;
  if (text[at] != '"') return text.substr(at, text.find(' ', at) - at);
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    if (text[at] == '\\' && at + 1 < text.size()) ++at;
    program += text[at];
  }
  return program;
}
