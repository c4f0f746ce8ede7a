// The user's own folders: the home folder and the XDG data and settings
// folders.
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
