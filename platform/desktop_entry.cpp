#include "platform/desktop_entry.h"

std::string desktop_string(const std::string& text) {
  std::string value;
  bool leading = true;
  for (char c : text) {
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
