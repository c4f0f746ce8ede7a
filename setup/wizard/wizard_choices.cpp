#include "setup/wizard/wizard_choices.h"

#include <filesystem>

#include "lib/fileutil.h"
#include "platform/dirs.h"
#include "platform/utf8_path.h"
#include "setup/engine/package_folders.h"
#include "setup/engine/setup_folders.h"

bool install_failed(const install_result& result) {
  return result.outcome == install_outcome::setup_failed ||
         result.outcome == install_outcome::file_failed;
}

void store_install_path(setup_config& config, const std::string& typed) {
  const std::string folder = typed.empty() ? std::string(config.get_install_path()) : typed;
  config.set_install_path(absolute_from_start(native_folder(folder)).c_str());
}

std::string browsed_install_path(const setup_config& config, const std::string& chosen) {
  // Without a base path the configuration's "none" would become a folder
  // named none below the chosen one.
  const bool has_base = config.base_path && !config.base_path->empty();
  return terminated_path(chosen.c_str()) + (has_base ? config.get_base_path() : "");
}

std::string programs_folder() { return terminated_path(programs_directory().c_str()); }

std::string default_shortcut_folder(const setup_config& config) { return config.title_file_name(); }

std::optional<std::string> browsed_shortcut_folder(const std::string& programs,
                                                   const std::string& chosen) {
  const std::string root = terminated_path(programs.c_str());
  const std::string folder = terminated_path(chosen.c_str());
  if (root.empty() || folder.compare(0, root.size(), root) != 0) return std::nullopt;
  std::string relative = folder.substr(root.size());
  if (!relative.empty()) relative.pop_back();
  return relative;
}

bool create_shortcut_below(SETUP_TYPE& setup, const std::string& programs,
                           const std::string& relative) {
  // Made whole below a root of its own, a ".." climbing above it stays there.
  const std::string below =
      utf8_of((path_from_utf8("/") / path_from_utf8(relative)).lexically_normal().relative_path());
  return setup.shortcut.create_shortcut((terminated_path(programs.c_str()) + below).c_str());
}
