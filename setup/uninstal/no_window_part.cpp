// The window part of an uninstaller that is linked statically: there is
// none, so the uninstaller asks on the terminal, or takes --yes.
#include "setup/uninstal/window_part.h"

bool window_part_present() { return false; }

const uninstal_window_api* window_part() { return nullptr; }
