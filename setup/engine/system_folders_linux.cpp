#include "setup/engine/system_folders.h"

#include <algorithm>

#include "lib/fileutil.h"
#include "platform/special_dirs.h"

std::string default_windows_directory() { return user_data_directory(); }

std::string default_system_directory() {
  const std::string home = home_directory();
  return home.empty() ? home : home + "/.local/lib";
}

std::string default_programs_directory() {
  std::string data = user_data_directory();
  return data.empty() ? data : data + "/applications";
}

std::string default_install_directory() { return terminated_path(home_directory().c_str()); }

std::string folder_with_drive(const std::string& folder) {
  const std::string home = home_directory();
  if (home.empty()) return folder;
  std::string below = folder.substr(2);
  std::replace(below.begin(), below.end(), '\\', '/');
  const std::size_t start = below.find_first_not_of('/');
  below = start == std::string::npos ? std::string() : below.substr(start);
  return terminated_path(home.c_str()) + below;
}
