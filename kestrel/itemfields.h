// The values of an item entry that a user may change, in the order in which
// the editor's form and kestrel-cli show them. extra_long and extra_short
// are not among them: they are carried through unseen.
#pragma once

#include <cstdint>

#include "kestrel/rgitemrecord.h"

struct item_field {
  const char* name;                // the word kestrel-cli takes and prints: "total"
  std::int32_t CRGItem::*member;   // where the value lives in the entry
  const char* label;               // the label of its box in the editor: "Total:"
};

constexpr int NUM_ITEM_FIELDS = 4;

extern const item_field item_fields[NUM_ITEM_FIELDS];

// The field called name, or null when no field has that name.
const item_field* find_item_field(const char* name);

class CRGSaveGame;

// Sets field of item index of the savegame to value: the one change that
// the editor's form, its table, its undo and kestrel-cli all make. False,
// changing nothing, when the savegame has no such item (no item record, an
// index outside 0 to NUM_ITEMS - 1).
bool set_item_field(CRGSaveGame& savegame, int index, const item_field& field, std::int32_t value);

// The value of field of item index, or 0 when there is no such item.
std::int32_t item_field_value(const CRGSaveGame& savegame, int index, const item_field& field);
