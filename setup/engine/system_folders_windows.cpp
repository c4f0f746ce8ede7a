#include "setup/engine/system_folders.h"

#include "lib/fileutil.h"
#include "platform/special_dirs.h"

// The name of the folder of shared files below the Windows folder.
constexpr char SHARED_FILES_FOLDER[] = "Shared Files";

std::string default_windows_directory() { return user_data_directory(); }

std::string default_system_directory() {
  const std::string windows = default_windows_directory();
  return windows.empty() ? windows : terminated_path(windows.c_str()) + SHARED_FILES_FOLDER;
}

std::string default_programs_directory() { return user_start_menu_programs_directory(); }

std::string default_install_directory() {
  const std::string programs = user_program_files_directory();
  return programs.empty() ? programs : terminated_path(programs.c_str());
}

// The user may not write every drive's folders; the install then fails
// with the system's reason.
std::string folder_with_drive(const std::string& folder) { return folder; }
