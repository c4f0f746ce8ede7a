// An earlier install of the same application in the same install folder,
// found through its setup log, which an upgrade takes back (rollback.h)
// before it installs.
#pragma once

#include <string>

#include "setup/engine/setup_config.h"
#include "setup/engine/setup_folders.h"

// The setup log, where this setup puts its logs, of an earlier install of
// config's title into its install folder: one that lists something in that
// folder, or nothing but itself and the folders above the install folder (a
// run that ended before it made anything of its own, or was killed on its
// way to the install folder).
// Empty when there is none; an install of the title in another folder is
// another install.
std::string find_earlier_install(const setup_folders& folders, const setup_config& config);
