#include "kestrel/document/item_changes.h"

#include "kestrel/itemlabels.h"

item_snapshot snapshot_items(const CRGSaveGame& savegame) {
  item_snapshot items;
  if (savegame.get_item(0) == nullptr) return items;
  for (int index = 0; index < NUM_ITEMS; ++index) items.push_back(*savegame.get_item(index));
  return items;
}

std::vector<field_change> changed_fields(const item_snapshot& on_disk, const CRGSaveGame& savegame) {
  std::vector<field_change> changes;
  if (savegame.get_item(0) == nullptr) return changes;
  for (int index = 0; index < NUM_ITEMS; ++index) {
    for (const item_field& field : item_fields) {
      // A savegame that had no item record gets one only from elsewhere (a
      // backup restored): all of its values count as the player's.
      const std::int32_t before =
          static_cast<std::size_t>(index) < on_disk.size() ? on_disk[static_cast<std::size_t>(index)].*field.member : 0;
      const std::int32_t after = item_field_value(savegame, index, field);
      if (after != before || on_disk.empty()) changes.push_back({index, &field, before, after});
    }
  }
  return changes;
}

std::vector<field_change> apply_changes(CRGSaveGame& newer, const std::vector<field_change>& changes) {
  std::vector<field_change> both;
  for (const field_change& change : changes) {
    const std::int32_t theirs = item_field_value(newer, change.index, *change.field);
    if (theirs != change.before && theirs != change.after) both.push_back(change);
    set_item_field(newer, change.index, *change.field, change.after);
  }
  return both;
}

std::string both_changed_text(const std::vector<field_change>& both) {
  if (both.empty()) return "";
  std::string text = "Changed by the game too, your value kept:";
  for (std::size_t i = 0; i < both.size(); ++i) {
    text += i == 0 ? " " : ", ";
    text += std::string(item_labels[both[i].index]) + ": " + both[i].field->name;
  }
  return text + ".";
}
