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
