// The player's edits as field changes against the file as last loaded or
// saved, so that they can be put into a newer file that the game (or another
// editor, or kestrel-cli) saved meanwhile, keeping every other record of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kestrel/itemfields.h"
#include "kestrel/rgitemrecord.h"
#include "kestrel/rgsavegame.h"

// The item entries of a savegame as they were on disk; empty when it had
// no item record.
using item_snapshot = std::vector<CRGItem>;
item_snapshot snapshot_items(const CRGSaveGame& savegame);

struct field_change {
  int index;
  const item_field* field;
  std::int32_t before;  // as on disk when the edit began
  std::int32_t after;   // the player's value
};

// Every field of every item whose value in savegame differs from on_disk.
std::vector<field_change> changed_fields(const item_snapshot& on_disk, const CRGSaveGame& savegame);

// Sets each change's field in newer to the player's value. Returns the
// changes whose field newer had changed too (to a third value): the
// player's value wins, and the user is told which.
std::vector<field_change> apply_changes(CRGSaveGame& newer, const std::vector<field_change>& changes);

// The status bar's note for the fields both sides changed ("2 - gold:
// total"), or "" when there were none.
std::string both_changed_text(const std::vector<field_change>& both);
