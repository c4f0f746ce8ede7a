// The user's own folders: the home folder and the XDG data, settings and
// cache folders; on Windows the known folders of the same kind (the
// profile, the local and the roaming application data), and two that only
// Windows has.
#pragma once

#include <string>

// The user's data folder: $XDG_DATA_HOME when it is an absolute path,
// otherwise ~/.local/share. Not created; empty when there is no home folder.
std::string user_data_directory();

// The user's settings folder: $XDG_CONFIG_HOME when it is an absolute path,
// otherwise ~/.config. Not created; empty when there is no home folder.
std::string user_config_directory();

// The user's cache folder: $XDG_CACHE_HOME when it is an absolute path,
// otherwise ~/.cache. Not created; empty when there is no home folder.
std::string user_cache_directory();

// The user's home folder ($HOME); empty when it is not set.
std::string home_directory();

// Windows only, where a per-user setup puts its shortcuts and programs:
// the user's Start menu Programs folder (FOLDERID_Programs) and the folder
// for programs installed for the user alone (FOLDERID_UserProgramFiles).
// Empty when the system cannot tell them.
std::string user_start_menu_programs_directory();
std::string user_program_files_directory();
