#include "kestrel/document/item_table.h"

#include <algorithm>
#include <cctype>

#include "kestrel/itemlabels.h"

std::string item_column_heading(int column) {
  if (column == ITEM_INDEX_COLUMN) return "Index";
  if (column == ITEM_LABEL_COLUMN) return "Label";
  const item_field* field = item_column_field(column);
  if (field == nullptr) return std::string();
  std::string heading = field->label;
  heading.erase(std::remove(heading.begin(), heading.end(), ':'), heading.end());
  return heading;
}

const item_field* item_column_field(int column) {
  const int field = column - ITEM_FIRST_FIELD_COLUMN;
  return field >= 0 && field < NUM_ITEM_FIELDS ? &item_fields[field] : nullptr;
}

std::string item_cell_text(const CRGSaveGame& savegame, int index, int column) {
  if (index < 0 || index >= NUM_ITEMS) return std::string();
  if (column == ITEM_INDEX_COLUMN) return std::to_string(index);
  if (column == ITEM_LABEL_COLUMN) return item_labels[index];
  const item_field* field = item_column_field(column);
  return field != nullptr ? std::to_string(item_field_value(savegame, index, *field)) : std::string();
}

std::int64_t item_sort_key(const CRGSaveGame& savegame, int index, int column) {
  const item_field* field = item_column_field(column);
  return field != nullptr ? item_field_value(savegame, index, *field) : index;
}

bool item_sorts_before(const CRGSaveGame& savegame, int column, bool ascending, int first, int second) {
  const std::int64_t a = item_sort_key(savegame, first, column);
  const std::int64_t b = item_sort_key(savegame, second, column);
  return ascending ? a < b : b < a;
}

namespace {

// True when text holds part anywhere, letters matched in any case (the
// labels are plain ASCII).
bool contains_in_any_case(const std::string& text, const std::string& part) {
  const auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

}  // namespace

bool item_filter::keeps(const CRGSaveGame& savegame, int index) const {
  if (index < 0 || index >= NUM_ITEMS) return false;
  if (!text.empty() && !contains_in_any_case(item_labels[index], text)) return false;
  if (!not_zero) return true;
  return std::any_of(std::begin(item_fields), std::end(item_fields),
                     [&](const item_field& field) { return item_field_value(savegame, index, field) != 0; });
}

std::vector<int> item_rows(const CRGSaveGame& savegame, const item_filter& filter, int sort_column, bool ascending) {
  std::vector<int> rows;
  if (savegame.get_item(0) == nullptr) return rows;
  for (int index = 0; index < NUM_ITEMS; ++index)
    if (filter.keeps(savegame, index)) rows.push_back(index);
  std::stable_sort(rows.begin(), rows.end(), [&](int first, int second) {
    return item_sorts_before(savegame, sort_column, ascending, first, second);
  });
  return rows;
}
