// The uninstaller's window part (uninstal-window.so): where it is and its
// table, loaded only when a window is to be shown. The uninstaller of a
// setup package, linked statically, is built with a form of this that has
// no part, since a static program cannot load one safely.
#pragma once

#include "setup/uninstal/window_api.h"

// Whether a window part is there for this uninstaller.
bool window_part_present();

// The part's table, loaded the first time it is asked for; null when it is
// not there or cannot be loaded (no Qt on this machine), which is said once
// on standard error.
const uninstal_window_api* window_part();
