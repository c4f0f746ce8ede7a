#include "setup/shortcut.h"

#include <cstring>
#include <vector>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "setup/setupconfig.h"
#include "setup/setuperr.h"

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

std::string desktop_entry_text(const std::string& title, const std::string& target,
                               const std::string& working_dir, bool target_is_folder) {
  std::string exec = desktop_exec_argument(target);
  if (target_is_folder) exec = "xdg-open " + exec;
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + desktop_string(title) + "\n"
         "Comment=" + desktop_string(title) + "\n"
         "Exec=" + desktop_string(exec) + "\n"
         "Path=" + desktop_string(working_dir) + "\n";
}

bool SETUP_TYPE::create_shortcut(const char* folder) {
  if (!create_path(folder)) return false;
  std::vector<char> link(std::strlen(folder) + 2);
  std::strcpy(link.data(), folder);
  terminate_path(link.data());
  std::string link_file = std::string(link.data()) + get_app_title() + SHORTCUT_SUFFIX;
  if (!create_link(link_file.c_str())) {
    error_code = SETUP_ERR_SHORTCUT;
    return false;
  }
  return true;
}

bool SETUP_TYPE::create_link(const char* link_file) {
  if (link_file == nullptr) {
    error_code = ERR_NULL_POINTER;
    return false;
  }
  // With no program named, the shortcut opens the install folder.
  const std::string install = get_install_path();
  const bool opens_folder = *get_exe_name() == '\0';
  const std::string text =
      desktop_entry_text(get_app_title(), install + get_exe_name(), install, opens_folder);
  bool saved = write_textfile(link_file, text.c_str());
  // Logged once the save was tried, so that the uninstaller removes what
  // may be there.
  write_log_entry("MkFile", link_file);
  return saved;
}
