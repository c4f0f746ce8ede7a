// Taking back what a setup log lists, by the uninstaller's own code: an
// install that did not finish, or the earlier install an upgrade replaces,
// so that the folders are left as they were before it.
#pragma once

#include <string>

#include "setup/engine/setup_type.h"

struct rollback_result {
  bool complete = false;  // everything the log listed is gone, the log too
  // When something stayed: what, why, and how to run the uninstall again.
  std::string summary;
};

// Removes what the setup log at log_path lists, the log, its uninstall
// script and the uninstaller's copy included: a file changed since its
// install stays, and a file that install replaced is put back.
rollback_result take_back_through_log(const std::string& log_path,
                                      const std::string& windows_folder);

// Closes the setup log at log_path, then takes back what it lists.
rollback_result roll_back_install(SETUP_TYPE& setup, const std::string& log_path);
