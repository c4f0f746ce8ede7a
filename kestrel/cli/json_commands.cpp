/*
 * Carries a savegame's items to JSON and back, and compares the items of two savegames. Export and
 * diff first load their files through load_items, which also makes sure that there is an item
 * record. Import reads the whole JSON text first and then applies it with apply_item_changes
 * inside the callback it gives to edit_savegame. All three go through item fields by descriptor
 * rather than naming each one. Helpers return false with the reason in problem, and the command
 * prints it and picks the exit status.
 */
#include "kestrel/cli/json_commands.h"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "kestrel/cli/cli_commands.h"
#include "kestrel/cli/cli_messages.h"
#include "kestrel/cli/save_commands.h"
#include "kestrel/itemfields.h"
#include "kestrel/itemlabels.h"
#include "kestrel/rgerrors.h"
#include "kestrel/rgsavegame.h"
#include "platform/runtime_errors.h"

using nlohmann::json;

namespace {

// kestrel-cli's own exit status of diff(1): trouble.
constexpr int DIFF_TROUBLE = 2;

// Written in the order the form shows the fields, not sorted by name.
using ordered = nlohmann::ordered_json;

// The savegame must have passed load_items. The keys after index and label come from item_fields,
// so a field added to that table is exported without a change here.
ordered items_of(const CRGSaveGame& savegame) {
  ordered items = ordered::array();
  for (int index = 0; index < NUM_ITEMS; ++index) {
    ordered item = {{"index", index}, {"label", item_labels[index]}};
    for (const item_field& field : item_fields) item[field.name] = item_field_value(savegame, index, field);
    items.push_back(item);
  }
  return items;
}

// A loaded savegame with an item record, or the message why not.
bool load_items(const std::string& path, CRGSaveGame& savegame, std::string& problem) {
  if (!savegame.load(path.c_str())) {
    problem = savegame_failure_text(savegame);
    return false;
  }
  // A file can load and still hold no item record; item 0 stands for the whole record here.
  if (savegame.get_item(0) == nullptr) {
    problem = NO_ITEM_RECORD_MESSAGE;
    return false;
  }
  return true;
}

// "cannot be read" and the system's reason, when it gave one.
std::string unreadable_text(int number) {
  // Zero means that errno was never set, so no reason is added.
  return number != 0 ? std::string("cannot be read (") + runtime_error_text(number) + ")" : "cannot be read";
}

bool read_input(const std::string& name, std::string& text, std::string& problem) {
  if (name == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) problem = "standard input cannot be read";
    return !std::cin.bad();
  }
  // Cleared so that a value left by an earlier call is not reported as the reason why this file
  // did not open.
  errno = 0;
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    problem = unreadable_text(errno);
    return false;
  }
  // A folder opens, but the first read of its buffer throws.
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    problem = unreadable_text(errno);
    return false;
  }
  return true;
}

// A whole number in 32 bits, or false.
bool as_int32(const json& value, std::int32_t& number) {
  // The library counts unsigned numbers as integers too, so they must be tested first:
  // 18446744073709551615 read as int64_t would become -1 and pass the range check below. A number
  // with a fraction or exponent, even 3.0, is stored as floating point and gets false.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    number = static_cast<std::int32_t>(n);
    return true;
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return false;
    number = static_cast<std::int32_t>(n);
    return true;
  }
  return false;
}

struct field_change {
  int index;
  const item_field* field;
  std::int32_t value;
};

}  // namespace

// Works in two passes: the first checks the text and collects field_change entries, the second
// writes them. Items and fields that the text leaves out keep their values.
bool apply_item_changes(const std::string& text, CRGSaveGame& savegame, std::string& problem) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& error) {
    // parse_error derives from json::exception, so it has to be caught first or the byte position
    // would be lost.
    problem = "byte " + std::to_string(error.byte) + ": not JSON (" + error.what() + ")";
    return false;
  } catch (const json::exception& error) {
    // A number too large even for a double, among others.
    problem = std::string("not JSON that can be read (") + error.what() + ")";
    return false;
  }
  if (!document.is_object() || !document.contains("items") || !document["items"].is_array()) {
    problem = "the top level must be an object with an \"items\" array, as export writes";
    return false;
  }
  // Every change is checked before the first is made: all or nothing.
  std::vector<field_change> changes;
  const json& items = document["items"];
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The place is the position in the array, not the item's index: the third entry is items[2]
    // even if its index is 7.
    const std::string place = "items[" + std::to_string(i) + "]";
    const json& item = items[i];
    if (!item.is_object()) {
      problem = place + ": not an object";
      return false;
    }
    std::int32_t index = -1;
    // The order matters: item is const, and operator[] on a const object must not be given a key
    // that is absent.
    if (!item.contains("index") || !as_int32(item["index"], index) || index < 0 || index >= NUM_ITEMS) {
      problem = place + ".index: missing or not an index from 0 to " + std::to_string(NUM_ITEMS - 1) +
                (item.contains("index") ? " (" + item["index"].dump() + ")" : "");
      return false;
    }
    for (const auto& [key, value] : item.items()) {
      // Export writes both keys, so they are accepted, but a changed label has no effect.
      if (key == "index" || key == "label") continue;
      const item_field* field = find_item_field(key.c_str());
      if (field == nullptr) {
        problem = place + "." + key + ": no such field (total, max, count, unknown)";
        return false;
      }
      std::int32_t number = 0;
      if (!as_int32(value, number)) {
        problem = place + "." + key + ": " + value.dump() + " is not a whole number in 32 bits";
        return false;
      }
      changes.push_back({index, field, number});
    }
  }
  if (savegame.get_item(0) == nullptr) {
    problem = NO_ITEM_RECORD_MESSAGE;
    return false;
  }
  // Changes are made in the order of the text, so when an item is listed twice with the same
  // field, the later value stays.
  for (const field_change& change : changes) set_item_field(savegame, change.index, *change.field, change.value);
  return true;
}

int export_items_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 2) return usage_error(err, "export takes one file");
  const std::string& path = arguments[1];
  CRGSaveGame savegame;
  std::string problem;
  if (!load_items(path, savegame, problem)) return file_error(err, path, problem);
  const ordered document = {{"file", path}, {"items", items_of(savegame)}};
  // Bytes of a file name that are no UTF-8 are written as U+FFFD.
  out << document.dump(2, ' ', false, ordered::error_handler_t::replace) << "\n";
  return CLI_OK;
}

int import_items_command(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
  // A copy, because take_save_flags takes the options out; the command, the file and the JSON file
  // must remain.
  std::vector<std::string> arguments = given;
  save_flags flags;
  std::string problem;
  if (!take_save_flags(arguments, flags, problem)) return usage_error(err, problem);
  if (arguments.size() != 3) return usage_error(err, "import takes a file and a JSON file (- for standard input)");
  const std::string& path = arguments[1];
  const std::string& input = arguments[2];
  std::string text;
  // Read before edit_savegame starts, so unreadable input ends the command with the savegame
  // untouched.
  if (!read_input(input, text, problem)) return file_error(err, input, problem);
  int changed = 0;
  const int status = edit_savegame(path, flags, err, [&](CRGSaveGame& savegame) {
    if (!apply_item_changes(text, savegame, problem)) return file_error(err, input == "-" ? "standard input" : input, problem);
    changed = 1;
    // The lambda's return type is deduced, and file_error gives int, so the enum value must be
    // made an int as well.
    return int{CLI_OK};
  });
  // Needs both: the callback got to its end, and edit_savegame as a whole succeeded.
  if (status == CLI_OK && changed) out << "Imported " << (input == "-" ? "standard input" : input) << " into " << path << "\n";
  return status;
}

int diff_items_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 3) {
    usage_error(err, "diff takes two files");
    return DIFF_TROUBLE;
  }
  CRGSaveGame a, b;
  std::string problem;
  if (!load_items(arguments[1], a, problem)) {
    // The status that file_error returns is dropped on purpose: CLI_FAILED is 1, which from diff
    // means that the items differ.
    file_error(err, arguments[1], problem);
    return DIFF_TROUBLE;
  }
  if (!load_items(arguments[2], b, problem)) {
    file_error(err, arguments[2], problem);
    return DIFF_TROUBLE;
  }
  bool differ = false;
  for (int index = 0; index < NUM_ITEMS; ++index)
    for (const item_field& field : item_fields) {
      const std::int32_t old_value = item_field_value(a, index, field), new_value = item_field_value(b, index, field);
      if (old_value == new_value) continue;
      differ = true;
      out << index << "  " << item_labels[index] << "  " << field.name << "  " << old_value << " -> " << new_value
          << "\n";
    }
  return differ ? 1 : CLI_OK;
}
