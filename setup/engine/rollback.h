// Taking back an install that did not finish: what its setup log lists is
// removed by the uninstaller's own code, so that the folders are left as
// they were before the setup.
#pragma once

#include <string>

#include "setup/engine/setup_type.h"

struct rollback_result {
  bool complete = false;  // everything the log listed is gone, the log too
  // When something stayed: what, why, and how to run the uninstall again.
  std::string summary;
};

// Closes the setup log at log_path and removes what it lists, the log, its
// uninstall script and the uninstaller's copy included.
rollback_result roll_back_install(SETUP_TYPE& setup, const std::string& log_path);
