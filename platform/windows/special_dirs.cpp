#include "platform/special_dirs.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/windows/wide_text.h"

// The user's folders as the shell knows them, not made, as on Linux: $HOME,
// the XDG variables and the like are Linux notions, which a Windows program
// does not look at.

namespace {

std::string known_folder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path))) folder = to_utf8(path);
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

std::string home_directory() { return known_folder(FOLDERID_Profile); }

std::string user_data_directory() { return known_folder(FOLDERID_LocalAppData); }

std::string user_config_directory() { return known_folder(FOLDERID_RoamingAppData); }

// Windows keeps no cache folder of its own for a program: the local
// application data is where programs keep theirs.
std::string user_cache_directory() { return known_folder(FOLDERID_LocalAppData); }

std::string user_start_menu_programs_directory() { return known_folder(FOLDERID_Programs); }

// Wine 8 does not know this folder; Windows puts it at the same place below
// the local application data, where it is taken from then.
std::string user_program_files_directory() {
  std::string folder = known_folder(FOLDERID_UserProgramFiles);
  if (folder.empty()) {
    const std::string local = known_folder(FOLDERID_LocalAppData);
    if (!local.empty()) folder = local + "\\Programs";
  }
  return folder;
}
