#include "kestrel/itemfields.h"

#include <cstring>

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
