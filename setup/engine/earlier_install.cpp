#include "setup/engine/earlier_install.h"

#include <vector>

#include "setup/engine/setup_log.h"
#include "setup/engine/uninstall.h"
#include "setup/engine/uninstall_log.h"

namespace {

bool within(const std::string& path, const std::string& folder) {
  return path.compare(0, folder.size(), folder) == 0 || path + "/" == folder;
}

// A folder above the install folder, which a run makes on its way there: it
// tells no install folder from another below it.
bool on_the_way(const std::string& path, const std::string& install) {
  return install.compare(0, path.size() + 1, path + "/") == 0;
}

}  // namespace

std::string find_earlier_install(const setup_folders& folders, const setup_config& config) {
  if (folders.windows_dir.empty()) return std::string();
  const std::string install = config.get_install_path();
  for (const std::string& folder :
       {folders.windows_dir + SETUP_LOG_FOLDER, folders.windows_dir}) {
    for (const std::string& log_path : setup_logs_in(folder)) {
      const log_reading reading = read_uninstall_log(log_path);
      if (reading.problem != log_problem::none || reading.log.title != config.get_app_title())
        continue;
      bool in_the_folder = false, elsewhere = false;
      for (const logged_entry& entry : reading.log.entries) {
        if (within(entry.path, install)) in_the_folder = true;
        else if (!within(entry.path, folder + "/") && !on_the_way(entry.path, install))
          elsewhere = true;
      }
      if (in_the_folder || !elsewhere) return log_path;
    }
  }
  return std::string();
}
