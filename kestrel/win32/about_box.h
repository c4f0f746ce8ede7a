// The About box on Windows: dialog 100's table with the program's icon.
#pragma once

#include <windows.h>

void show_about_box(HWND owner);
