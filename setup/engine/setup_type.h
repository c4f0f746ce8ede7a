// The setup program's one setup: the Windows and system folders, the
// configuration, the setup log and the install run, each a part with a job
// of its own, and the shortcut made from them.
#pragma once

#include "setup/engine/install_run.h"
#include "setup/engine/setup_config.h"
#include "setup/engine/setup_folders.h"
#include "setup/engine/setup_log.h"
#include "setup/engine/shortcut.h"

class SETUP_TYPE {
 public:
  // Empty, with the Windows and system folders looked up.
  SETUP_TYPE();
  SETUP_TYPE(const SETUP_TYPE&) = delete;
  SETUP_TYPE& operator=(const SETUP_TYPE&) = delete;

  setup_folders folders;
  setup_config config;
  setup_log log{folders, config};
  install_run install{folders, config, log};
  shortcut_maker shortcut{config, install, log};

  // Closes the log and ends any install, then reads a configuration
  // (load_config in setup_config.h).
  bool load_config(const char* filename);
  // Forgets the configuration, except the program name and the folders,
  // closes the setup log and ends any install.
  void clear_config();
};

// The program's setup, built during static initialisation.
extern SETUP_TYPE setup_handler;
