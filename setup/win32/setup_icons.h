// The setup program's icons from its resources: group 107, the large form,
// and 108, the small one.
#pragma once

#include <windows.h>

HICON large_setup_icon();
HICON small_setup_icon();
