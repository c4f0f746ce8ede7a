#include "setup/engine/uninstall_entry.h"

#include <algorithm>

namespace {

std::string with_backslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// The log's file name without its folder and ".log".
std::string log_base_name(const std::string& log_path) {
  const std::size_t slash = log_path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? log_path : log_path.substr(slash + 1);
  const std::size_t dot = name.rfind(".log");
  return dot != std::string::npos && dot + 4 == name.size() ? name.substr(0, dot) : name;
}

}  // namespace

std::string key_below_user_root(const std::string& logged) {
  const std::string root = USER_KEY_ROOT;
  return logged.rfind(root, 0) == 0 ? logged.substr(root.size()) : "";
}

uninstall_entry uninstall_entry_of(const setup_config& config, const std::string& uninstaller,
                                   const std::string& log_path) {
  uninstall_entry entry;
  entry.key = std::string(UNINSTALL_LIST_KEY) + "\\" + log_base_name(log_path);
  // No Windows file name holds a double quote, so these quotes end nowhere
  // else.
  const std::string command = "\"" + with_backslashes(uninstaller) + "\" -- \"" +
                              with_backslashes(log_path) + "\"";
  entry.values = {{"DisplayName", config.get_app_title()},
                  {"UninstallString", command},
                  {"InstallLocation", with_backslashes(config.get_install_path())}};
  if (config.app_author && !config.app_author->empty())
    entry.values.emplace_back("Publisher", *config.app_author);
  if (config.app_website && !config.app_website->empty())
    entry.values.emplace_back("URLInfoAbout", *config.app_website);
  if (config.app_email && !config.app_email->empty())
    entry.values.emplace_back("HelpLink", "mailto:" + *config.app_email);
  return entry;
}
