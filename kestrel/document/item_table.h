// The table of all items shown beside the form, the same in every window
// system: its columns, the rows a filter keeps and the order a column sorts
// them in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kestrel/itemfields.h"
#include "kestrel/rgsavegame.h"

// The index, the label, then the item fields in their order.
constexpr int ITEM_INDEX_COLUMN = 0;
constexpr int ITEM_LABEL_COLUMN = 1;
constexpr int ITEM_FIRST_FIELD_COLUMN = 2;
constexpr int ITEM_TABLE_COLUMNS = ITEM_FIRST_FIELD_COLUMN + NUM_ITEM_FIELDS;

// "Index", "Label", then each field's box label without its colon.
std::string item_column_heading(int column);
// The field a column shows, or null for the index and the label.
const item_field* item_column_field(int column);
// What a cell shows: the index, the label or the field's value.
std::string item_cell_text(const CRGSaveGame& savegame, int index, int column);

// What a column sorts by: numbers by value, not as text, and the label by
// the item's number, so that "2 - gold" comes before "10 -  silver key".
std::int64_t item_sort_key(const CRGSaveGame& savegame, int index, int column);
// The sort's order of two items in a column; equal keys keep item order in
// either direction.
bool item_sorts_before(const CRGSaveGame& savegame, int column, bool ascending, int first, int second);

struct item_filter {
  // Part of a label, in any case; empty keeps every label.
  std::string text;
  // Keeps only the items with a value other than 0.
  bool not_zero = false;

  bool keeps(const CRGSaveGame& savegame, int index) const;
};

// The items the filter keeps, sorted by column; none without an item record.
std::vector<int> item_rows(const CRGSaveGame& savegame, const item_filter& filter, int sort_column, bool ascending);
