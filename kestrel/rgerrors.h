// The savegame's own error codes. register_savegame_errors enters them and
// their messages in the error table; the savegame module runs it at start-up.
#pragma once

#include <cstdint>

enum savegame_error : std::int32_t {
  ERR_NOT_SAVEGAME = 801,      // the first record is not "SVGM"
  ERR_TOO_MANY_RECORDS = 802,  // MAX_RECORDS read and no "END " among them
  ERR_BAD_ITEM_LENGTH = 803,   // an item record whose length is not 1896
  ERR_SAVEGAME_BUSY = 804,     // another edit held the savegame's lock too long
  ERR_SAVEGAME_CHANGED = 805,  // the file to be replaced is not the one loaded
  ERR_NOT_REGULAR_FILE = 806,  // a pipe, a device or a socket where a file should be
};

void register_savegame_errors();

// Shown when a savegame loads but has no item record to show or change; no
// load fails for it, so it has no code.
extern const char NO_ITEM_RECORD_MESSAGE[];
