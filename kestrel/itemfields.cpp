/*
 * Lets callers treat an item's four editable values alike: a table pairs each name with a pointer
 * to member, and one setter and one getter work through it. An index without an item shows as null
 * from get_item.
 */
#include "kestrel/itemfields.h"

#include <cstring>

#include "kestrel/rgsavegame.h"

const item_field item_fields[NUM_ITEM_FIELDS] = {
    {"total", &CRGItem::total, "Total:"},
    {"max", &CRGItem::max, "Max:"},
    {"count", &CRGItem::count, "Count:"},
    {"unknown", &CRGItem::unknown, "Unknown:"},
};

const item_field* find_item_field(const char* name) {
  if (name == nullptr) return nullptr;
  for (const item_field& field : item_fields)
    if (std::strcmp(field.name, name) == 0) return &field;
  return nullptr;
}

bool set_item_field(CRGSaveGame& savegame, int index, const item_field& field, std::int32_t value) {
  CRGItem* item = savegame.get_item(index);
  if (item == nullptr) return false;
  item->*field.member = value;
  return true;
}

std::int32_t item_field_value(const CRGSaveGame& savegame, int index, const item_field& field) {
  const CRGItem* item = savegame.get_item(index);
  // A stored 0 and a missing item give the same result.
  return item != nullptr ? item->*field.member : 0;
}
