#include "kestrel/rgerrors.h"

#include "lib/generr.h"

const char NO_ITEM_RECORD_MESSAGE[] = "Savegame file holds no item record!";

void register_savegame_errors() {
  err_handler.add_error(ERR_NOT_SAVEGAME, "File is not a Redguard savegame format!");
  err_handler.add_error(ERR_TOO_MANY_RECORDS, "Savegame file has too many records!");
  err_handler.add_error(ERR_BAD_ITEM_LENGTH, "Savegame item record has a bad length!");
  err_handler.add_error(ERR_SAVEGAME_BUSY, "Another program is using the savegame!");
  err_handler.add_error(ERR_SAVEGAME_CHANGED, "Another program saved the savegame since it was read!");
  err_handler.add_error(ERR_NOT_REGULAR_FILE, "This is no regular file (a pipe, a device or a socket)!");
}
