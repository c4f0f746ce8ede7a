#include "platform/special_dirs.h"

#include <cstdlib>

namespace {

// An environment variable's value; unset and empty are the same.
std::string environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string home_folder(const char* below) {
  std::string home = home_directory();
  return home.empty() ? home : home + "/" + below;
}

// A relative $XDG_..._HOME is invalid and ignored, as the XDG Base
// Directory rules say.
std::string xdg_folder(const char* variable, const char* below_home) {
  std::string folder = environment_value(variable);
  if (!folder.empty() && folder.front() == '/') return folder;
  return home_folder(below_home);
}

}  // namespace

std::string home_directory() { return environment_value("HOME"); }

std::string user_data_directory() { return xdg_folder("XDG_DATA_HOME", ".local/share"); }

std::string user_config_directory() { return xdg_folder("XDG_CONFIG_HOME", ".config"); }

std::string user_cache_directory() { return xdg_folder("XDG_CACHE_HOME", ".cache"); }

