// File > Restore Backup...: the backups of the open savegame, newest first,
// with the time each was made (the first one marked) and its size.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "kestrel/backups.h"

// The position in backups of the one chosen (the newest until the user
// picks another), or -1 when the user cancels.
int choose_backup(HWND owner, const std::string& savegame_path, const std::vector<savegame_backup>& backups);
