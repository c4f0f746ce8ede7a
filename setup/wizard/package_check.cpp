#include "setup/wizard/package_check.h"

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "platform/dirs.h"
#include "platform/dirsearch.h"
#include "setup/command_line.h"
#include "setup/engine/install_run.h"
#include "setup/engine/setup_config.h"
#include "setup/engine/setup_errors.h"

namespace {

std::string load_problem(const std::string& config) {
  switch (error_code) {
    case ERR_MAX_INDEX:
      return config + " has more than " + std::to_string(MAX_SETUP_FILES) +
             " file lines: the setup takes at most " + std::to_string(MAX_SETUP_FILES);
    case SETUP_ERR_BAD_FILE_NAME:
      return config +
             " has a file line whose name the setup refuses: a name is needed, relative to the "
             "package folder, without a drive and without '..' that climbs out of it";
    default:
      return config + " cannot be read: " + err_handler.get_error_msg(error_code);
  }
}

// A relative install folder would lie in the temporary folder the package
// is unpacked into, and go with it.
std::string install_folder_problem(const setup_config& config) {
  if (!config.install_path || config.install_path->empty()) return {};
  std::string folder = *config.install_path;
  if (folder[0] == PATH_SEPARATOR || folder[0] == '~') return {};
  if (folder.size() > 1 && folder.back() == PATH_SEPARATOR) folder.pop_back();
  const std::string::size_type slash = folder.find_last_of(PATH_SEPARATOR);
  const std::string home = "~/" + (slash == std::string::npos ? folder : folder.substr(slash + 1));
  return "setup.ini's installpath '" + folder +
         "' is relative: the package runs in a temporary folder that is removed after the "
         "setup. Give an absolute folder, or one below the home folder (installpath = " + home +
         "), or pack with --installpath '" + home + "'";
}

}  // namespace

package_check check_package_folder(const std::string& folder) {
  package_check check;
  const std::string package = terminated_path(folder.c_str());
  const std::string name = find_name_any_case(package, DEFAULT_CONFIG);
  if (name.empty()) {
    check.problems.push_back(folder + " has no " + DEFAULT_CONFIG + " (in any case)");
    return check;
  }
  check.config = package + name;
  setup_config config;
  if (!load_config(check.config.c_str(), config)) {
    check.problems.push_back(load_problem(check.config));
    return check;
  }
  config.set_package_folder(package);
  const std::string installpath = install_folder_problem(config);
  if (!installpath.empty()) check.problems.push_back(installpath);
  for (const SETUPFILE_TYPE& file : config.files) {
    const std::string source = config.package_file(native_file_name(file.filename));
    const std::string line = "file = " + file.filename + ": ";
    // A folder is installed with its whole tree.
    if (is_directory(source.c_str())) continue;
    if (!name_taken(source.c_str()))
      check.problems.push_back(line + source + " is not there");
    else if (!file_exists(source.c_str()))
      check.problems.push_back(line + source + " cannot be read");
  }
  return check;
}
