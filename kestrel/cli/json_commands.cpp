#include "kestrel/cli/json_commands.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "kestrel/cli/cli_commands.h"
#include "kestrel/cli/cli_messages.h"
#include "kestrel/cli/save_commands.h"
#include "kestrel/itemfields.h"
#include "kestrel/itemlabels.h"
#include "kestrel/rgerrors.h"
#include "kestrel/rgsavegame.h"
#include "lib/genstrin.h"
#include "platform/runtime_errors.h"
#include "platform/stdio_file.h"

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

// The most bytes import reads: a savegame's export is about 10 KB, so a
// larger input is no export, and reading it whole could take all memory.
constexpr std::size_t MAX_INPUT_BYTES = std::size_t{4} << 20;

std::string too_large_text() {
  return "is larger than " + std::to_string(MAX_INPUT_BYTES >> 20) +
         " MB; an export of a savegame is about 10 KB";
}

// Reads in into text, at most MAX_INPUT_BYTES of it. False, with problem
// set, for more or when a read fails (a folder opens on Linux, but its
// first read fails).
bool read_capped(std::FILE* in, const char* what, std::string& text, std::string& problem) {
  text.clear();
  char block[65536];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, in)) > 0) {
    if (text.size() + got > MAX_INPUT_BYTES) {
      problem = too_large_text();
      return false;
    }
    text.append(block, got);
  }
  if (!std::ferror(in)) return true;
  problem = what != nullptr ? what : unreadable_text(errno);
  return false;
}

bool read_input(const std::string& name, std::string& text, std::string& problem) {
  if (name == "-") return read_capped(stdin, "cannot be read", text, problem);
  errno = 0;
  std::FILE* in = open_stream(name.c_str(), "rb");
  if (in == nullptr) {
    problem = unreadable_text(errno);
    return false;
  }
  const bool read = read_capped(in, nullptr, text, problem);
  std::fclose(in);
  return read;
}

// Export nests three deep (the object, its items, an item); anything much
// deeper is no export and is refused while it is read, before it is built.
constexpr std::size_t MAX_DEPTH = 16;

// The most bytes of a text from the input that a message repeats.
constexpr std::size_t SHOWN_TEXT = 40;

// text cut to SHOWN_TEXT bytes (at a character's start) and marked so.
std::string cut(std::string text, std::size_t room = SHOWN_TEXT) {
  if (text.size() <= room) return text;
  while (room > 0 && (static_cast<unsigned char>(text[room]) & 0xC0) == 0x80) --room;
  return text.substr(0, room) + "...";
}

// A value in a message: numbers, short texts, true, false and null as
// written; a long text cut, and an array or object by its kind alone, so
// that no message repeats a hostile input whole.
std::string shown_value(const json& value) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  return cut(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Why a JSON text was refused while it was read, with the place.
struct refused_json {
  std::string problem;
};

// Follows the parse through its events to know the place of each value
// ("items[2].total"), refusing a key given twice in one object and nesting
// beyond MAX_DEPTH.
class json_places {
 public:
  bool operator()(int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (frames_.size() >= MAX_DEPTH)
          throw refused_json{here() + ": nested deeper than " + std::to_string(MAX_DEPTH) +
                             " levels, which no export is"};
        frames_.push_back({event == json::parse_event_t::array_start, 0, {}, {}});
        break;
      case json::parse_event_t::key: {
        frame& top = frames_.back();
        top.key = parsed.get<std::string>();
        if (!top.keys.insert(top.key).second) throw refused_json{here() + ": given twice"};
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        frames_.pop_back();
        done_value();
        break;
      case json::parse_event_t::value:
        done_value();
        break;
    }
    return true;
  }

 private:
  struct frame {
    bool array;
    std::size_t index;
    std::set<std::string> keys;
    std::string key;
  };

  void done_value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }

  // The place of the value being read, "items[2].total"; "the top level"
  // outside every object and array.
  std::string here() const {
    std::string place;
    for (const frame& f : frames_) {
      if (f.array)
        place += "[" + std::to_string(f.index) + "]";
      else
        place += (place.empty() ? "" : ".") + cut(f.key);
    }
    return place.empty() ? "the top level" : place;
  }

  std::vector<frame> frames_;
};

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

bool apply_item_changes(const std::string& text, CRGSaveGame& savegame, std::string& problem) {
  json document;
  try {
    document = json::parse(text, json_places());
  } catch (const refused_json& refused) {
    problem = refused.problem;
    return false;
  } catch (const json::parse_error& error) {
    // The parser's text repeats the token it stopped in, which may be long.
    problem = "byte " + std::to_string(error.byte) + ": not JSON (" + cut(error.what(), 4 * SHOWN_TEXT) + ")";
    return false;
  } catch (const json::exception& error) {
    // A number too large even for a double, among others.
    problem = "not JSON that can be read (" + cut(error.what(), 4 * SHOWN_TEXT) + ")";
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
    const std::string place = "items[" + std::to_string(i) + "]";
    const json& item = items[i];
    if (!item.is_object()) {
      problem = place + ": not an object";
      return false;
    }
    std::int32_t index = -1;
    if (!item.contains("index") || !as_int32(item["index"], index) || index < 0 || index >= NUM_ITEMS) {
      problem = place + ".index: missing or not an index from 0 to " + std::to_string(NUM_ITEMS - 1) +
                (item.contains("index") ? " (" + shown_value(item["index"]) + ")" : "");
      return false;
    }
    for (const auto& [key, value] : item.items()) {
      if (key == "index" || key == "label") continue;
      const item_field* field = find_item_field(key.c_str());
      if (field == nullptr) {
        problem = place + "." + cut(key) + ": no such field (total, max, count, unknown)";
        return false;
      }
      std::int32_t number = 0;
      if (!as_int32(value, number)) {
        problem = place + "." + key + ": " + shown_value(value) + " is not a whole number in 32 bits";
        return false;
      }
      changes.push_back({index, field, number});
    }
  }
  if (savegame.get_item(0) == nullptr) {
    problem = NO_ITEM_RECORD_MESSAGE;
    return false;
  }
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
  std::vector<std::string> arguments = given;
  save_flags flags;
  std::string problem;
  if (!take_save_flags(arguments, flags, problem)) return usage_error(err, problem);
  if (arguments.size() != 3) return usage_error(err, "import takes a file and a JSON file (- for standard input)");
  const std::string& path = arguments[1];
  const std::string& input = arguments[2];
  const std::string input_name = input == "-" ? "standard input" : input;
  std::string text;
  if (!read_input(input, text, problem)) return file_error(err, input_name, problem);
  int changed = 0;
  const int status = edit_savegame(path, flags, err, [&](CRGSaveGame& savegame) {
    // The problem repeats pieces of the input: their control characters are
    // shown, not acted on.
    if (!apply_item_changes(text, savegame, problem))
      return file_error(err, input_name, escape_controls(problem));
    changed = 1;
    return int{CLI_OK};
  });
  if (status == CLI_OK && changed) out << "Imported " << input_name << " into " << path << "\n";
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
