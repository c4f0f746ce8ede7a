// The editor's dialog tables for the dialog test, in a file of their own:
// its ids (IDC_STATIC among them) are names the Windows headers may also take.
#include "kestrel/resources/editor_resources.h"

namespace kestrel_tables {

const fw::dialog_template& about() { return about_dialog_template(); }
const fw::dialog_template& open_savegame() { return open_savegame_template(); }
const fw::dialog_template& restore_backup() { return restore_backup_template(); }

}  // namespace kestrel_tables
