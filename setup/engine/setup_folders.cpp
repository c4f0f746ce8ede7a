#include "setup/engine/setup_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "lib/fileutil.h"
#include "platform/dirs.h"
#include "platform/process.h"
#include "platform/utf8_path.h"
#include "setup/engine/setup_log.h"
#include "setup/engine/system_folders.h"

namespace {

// An environment variable's value; unset and empty are the same.
std::string environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string override_or(const char* variable, std::string (*fallback)()) {
  std::string folder = environment_value(variable);
  return folder.empty() ? fallback() : absolute_path(folder);
}

// The first of places that is a regular file; empty when none is.
std::string first_file(const std::vector<std::string>& places) {
  for (const std::string& place : places) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path_from_utf8(place), error)) return place;
  }
  return {};
}

std::string folder_text(const std::string& folder) {
  return folder.empty() ? folder : terminated_path(folder.c_str());
}

}  // namespace

std::string windows_directory() {
  return override_or("SETUP_WINDOWS_DIR", default_windows_directory);
}

std::string system_directory() { return override_or("SETUP_SYSTEM_DIR", default_system_directory); }

std::string programs_directory() {
  return override_or("SETUP_PROGRAMS_DIR", default_programs_directory);
}

std::string toolset_uninstaller() {
  const std::string given = environment_value("SETUP_UNINSTALLER");
  if (!given.empty()) return std::filesystem::is_regular_file(path_from_utf8(given)) ? absolute_path(given) : "";
  std::vector<std::string> places;
  const std::string program = running_program_path();
  const std::size_t slash = program.rfind('/');
  if (slash != std::string::npos) places.push_back(program.substr(0, slash + 1) + UNINSTALLER);
#ifdef TOOLSET_BINDIR
  places.push_back(std::string(TOOLSET_BINDIR) + "/" + UNINSTALLER);
#endif
  return first_file(places);
}

std::string uninstaller_part(const std::string& uninstaller, const std::string& name) {
  // A name without a folder is in the current folder.
  const std::size_t slash = uninstaller.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : uninstaller.substr(0, slash + 1);
  std::vector<std::string> places{folder + name};
#ifdef TOOLSET_PARTS_FROM_BINDIR
  places.push_back(folder + TOOLSET_PARTS_FROM_BINDIR + "/" + name);
#endif
  return first_file(places);
}

setup_folders setup_folders::looked_up() {
  setup_folders folders;
  folders.windows_dir = folder_text(windows_directory());
  folders.system_dir = folder_text(system_directory());
  folders.windows_default = environment_value("SETUP_WINDOWS_DIR").empty();
  folders.system_default = environment_value("SETUP_SYSTEM_DIR").empty();
  return folders;
}
