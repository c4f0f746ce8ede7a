#include "platform/special_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dirs.h"

namespace {

// An environment variable's value; unset and empty are the same.
std::string environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Without the test for empty, an unset HOME would turn ".local/lib" into "/.local/lib", at the
// root of the file system.
std::string home_folder(const char* below) {
  std::string home = home_directory();
  return home.empty() ? home : home + "/" + below;
}

// A default folder exists once it has been handed out.
std::string created(const std::string& folder) {
  if (folder.empty()) return folder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error) ? folder : std::string();
}

std::string override_or(const char* variable, std::string (*fallback)()) {
  std::string folder = environment_value(variable);
  return folder.empty() ? created(fallback()) : absolute_path(folder);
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

std::string windows_directory() { return override_or("SETUP_WINDOWS_DIR", user_data_directory); }

std::string system_directory() {
  return override_or("SETUP_SYSTEM_DIR", [] { return home_folder(".local/lib"); });
}

std::string programs_directory() {
  return override_or("SETUP_PROGRAMS_DIR", [] {
    std::string data = user_data_directory();
    return data.empty() ? data : data + "/applications";
  });
}
