// The setup program's own error codes and their registration with the
// library's error table.
#pragma once

#include <cstdint>

enum setup_error : std::int32_t {
  SETUP_ERR_MAX_FILES = 901,        // registered only: a full table gives 57
  SETUP_ERR_APP_PATH = 902,         // registered only
  SETUP_ERR_WINDOWS_PATH = 903,
  SETUP_ERR_SYSTEM_PATH = 904,
  SETUP_ERR_COPY = 905,
  SETUP_ERR_SHORTCUT = 906,
  SETUP_ERR_MAKE_DIR = 907,
  SETUP_ERR_REMOVE_DIR = 908,       // registered only
  SETUP_ERR_LOG_NAME = 909,
  SETUP_ERR_OTHER_VERSION = 910,
  SETUP_ERR_BAD_FILE_NAME = 911,
  SETUP_ERR_NO_UNINSTALLER = 912,  // neither the package nor the toolset has one
  SETUP_ERR_NO_SPACE = 913,        // a file system lacks room for the files
};

// Adds the codes to err_handler, once per process; the start-up object of
// the setup engine runs it during static initialisation.
void register_setup_errors();
