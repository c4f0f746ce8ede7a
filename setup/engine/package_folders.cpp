#include "setup/engine/package_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "lib/fileutil.h"
#include "platform/dirs.h"
#include "platform/special_dirs.h"
#include "platform/utf8_path.h"
#include "setup/engine/setup_config.h"

namespace {

std::string without_separator(std::string folder) {
  while (folder.size() > 1 && folder.back() == PATH_SEPARATOR) folder.pop_back();
  return folder;
}

std::string absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != PATH_SEPARATOR) return {};
  return without_separator(absolute_path(value));
}

bool is_below(const std::string& folder, const std::string& root) {
  if (root.empty() || folder.compare(0, root.size(), root) != 0) return false;
  return folder.size() == root.size() || folder[root.size()] == PATH_SEPARATOR ||
         root == std::string(1, PATH_SEPARATOR);
}

// The folder with the links along its existing part resolved.
std::string resolved(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::weakly_canonical(path_from_utf8(folder), error);
  return without_separator(error ? folder : utf8_of(path));
}

}  // namespace

std::string start_folder() {
  std::string folder = absolute_variable("SETUP_START_DIR");
  return folder.empty() ? without_separator(absolute_path(".")) : folder;
}

std::string absolute_from_start(const std::string& folder) {
  if (!path_root(folder).empty()) return absolute_path(folder);
  return absolute_path(terminated_path(start_folder().c_str()) + folder);
}

std::string package_temporary_folder() { return absolute_variable("SETUP_PACKAGE_TEMP_DIR"); }

bool inside_package_temporary(const std::string& folder) {
  const std::string temporary = package_temporary_folder();
  if (temporary.empty()) return false;
  return is_below(absolute_path(folder), temporary) || is_below(resolved(folder), resolved(temporary));
}

std::string inside_package_temporary_text(const std::string& folder) {
  return "The install folder " + folder + " lies inside the package's temporary folder " +
         package_temporary_folder() +
         ", which is removed when the setup ends. Choose a folder outside it.";
}

std::string browse_start_folder(const std::string& shown) {
  std::string folder =
      shown.empty() ? std::string() : without_separator(absolute_from_start(native_folder(shown)));
  while (!folder.empty() && !is_directory(folder.c_str())) {
    const std::string::size_type slash = folder.find_last_of(PATH_SEPARATOR);
    folder = slash == std::string::npos || slash == 0 ? std::string() : folder.substr(0, slash);
  }
  if (folder.empty() || inside_package_temporary(folder)) return home_directory();
  return folder;
}
