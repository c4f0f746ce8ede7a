#include "kestrel/savegame_folder.h"
#include "platform/wine_prefix.h"

savegame_folder_lookup look_up_savegame_folder() {
  return look_up_savegame_folder(wine_prefix_folder());
}
