#include "setup/engine/setup_errors.h"

#include "lib/generr.h"

namespace {

struct setup_error_row {
  setup_error code;
  const char* message;
};

// Entered in the error table in this order: the setup program's order of
// registration, not that of the codes (901 to 913).
constexpr setup_error_row setup_errors[] = {
    {SETUP_ERR_COPY, "Error copying file to destination directory!"},
    {SETUP_ERR_LOG_NAME, "Error attempting to create a unique setup log filename!"},
    {SETUP_ERR_OTHER_VERSION, "Another version of one of the setup files was found!"},
    {SETUP_ERR_MAKE_DIR, "Error attempting to create directory!"},
    {SETUP_ERR_REMOVE_DIR, "Error attempting to remove directory!"},
    {SETUP_ERR_SHORTCUT, "Error creating the application's Shortcut!"},
    {SETUP_ERR_MAX_FILES, "Maximum number of setup files has been exceeded!"},
    {SETUP_ERR_APP_PATH, "Invalid Application path received!"},
    {SETUP_ERR_WINDOWS_PATH, "Invalid Windows path received!"},
    {SETUP_ERR_SYSTEM_PATH, "Invalid Windows System path received!"},
    {SETUP_ERR_BAD_FILE_NAME, "Invalid file name in setup configuration!"},
    {SETUP_ERR_NO_UNINSTALLER, "The uninstall program was not found!"},
    {SETUP_ERR_NO_SPACE, "Not enough free disk space to install the files!"},
};

}  // namespace

void register_setup_errors() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const setup_error_row& row : setup_errors) err_handler.add_error(row.code, row.message);
}
