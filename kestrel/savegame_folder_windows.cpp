#include "kestrel/savegame_folder.h"
#include "platform/registry.h"

savegame_folder_lookup look_up_savegame_folder() {
  savegame_folder_lookup lookup;
  registry_key key;
  if (key.open_machine_key(REDGUARD_KEY) != registry_status::ok) {
    lookup.status = savegame_folder_status::no_key;
    return lookup;
  }
  read_savegame_folder(key, lookup);
  return lookup;
}
