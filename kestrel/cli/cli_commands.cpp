#include "kestrel/cli/cli_commands.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <ostream>

#include "kestrel/itemlabels.h"
#include "kestrel/rgsavegame.h"
#include "lib/generr.h"

namespace {

constexpr char PROGRAM[] = "kestrel-cli";

constexpr char USAGE[] =
    "Usage: kestrel-cli list FILE\n"
    "       kestrel-cli records FILE\n"
    "       kestrel-cli set FILE INDEX [total=N] [max=N] [count=N] [unknown=N]\n"
    "       kestrel-cli --help | --version\n";

constexpr char HELP[] =
    "Shows and changes the items of a Redguard savegame.\n"
    "\n"
    "  list FILE      one line per item: index, label, total, max, count, unknown\n"
    "  records FILE   each record's tag, as stored, and its length, in file order\n"
    "  set FILE INDEX [total=N] [max=N] [count=N] [unknown=N]\n"
    "                 changes the fields named for item INDEX (0 to 85) and saves\n"
    "                 the file in place; the old file stays whole if that fails\n"
    "\n"
    "Exit status: 0 done, 1 the file could not be read or written, 2 bad arguments.\n";

// Width of a signed 32-bit number, "-2147483648".
constexpr int NUMBER_WIDTH = 11;

int usage_error(std::ostream& err, const std::string& problem) {
  err << PROGRAM << ": " << problem << "\n" << USAGE;
  return CLI_USAGE;
}

int file_error(std::ostream& err, const std::string& path, const char* message) {
  err << PROGRAM << ": " << path << ": " << message << "\n";
  return CLI_FAILED;
}

int code_error(std::ostream& err, const std::string& path) {
  return file_error(err, path, err_handler.get_error_msg(error_code));
}

bool parse_number(const std::string& text, std::int32_t& value) {
  const char* end = text.data() + text.size();
  auto [stop, status] = std::from_chars(text.data(), end, value);
  return !text.empty() && status == std::errc() && stop == end;
}

int label_width() {
  std::size_t width = 0;
  for (const char* label : item_labels) width = std::max(width, std::strlen(label));
  return static_cast<int>(width);
}

void print_item_header(std::ostream& out) {
  out << std::left << std::setw(5) << "index" << "  " << std::setw(label_width()) << "label"
      << std::right;
  for (const char* field : {"total", "max", "count", "unknown"})
    out << "  " << std::setw(NUMBER_WIDTH) << field;
  out << "\n";
}

void print_item(std::ostream& out, int index, const CRGItem& item) {
  out << std::right << std::setw(5) << index << "  " << std::left << std::setw(label_width())
      << item_labels[index] << std::right;
  for (std::int32_t value : {item.total, item.max, item.count, item.unknown})
    out << "  " << std::setw(NUMBER_WIDTH) << value;
  out << "\n";
}

// A tag as stored, in quotes; bytes that a terminal would act on or that
// would make the quoting unclear are shown as escapes.
std::string shown_tag(const char* tag) {
  static const char hex[] = "0123456789abcdef";
  std::string shown = "\"";
  for (int i = 0; i < TAG_LENGTH; ++i) {
    auto c = static_cast<unsigned char>(tag[i]);
    if (c == '"' || c == '\\') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (c >= 32 && c <= 126) {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      shown += hex[c >> 4];
      shown += hex[c & 15];
    }
  }
  return shown + "\"";
}

const char NO_ITEM_RECORD[] = "Savegame file holds no item record!";

int list_items(const std::string& path, std::ostream& out, std::ostream& err) {
  CRGSaveGame savegame;
  if (!savegame.load(path.c_str())) return code_error(err, path);
  if (savegame.get_item(0) == nullptr) return file_error(err, path, NO_ITEM_RECORD);
  print_item_header(out);
  for (int index = 0; index < NUM_ITEMS; ++index) print_item(out, index, *savegame.get_item(index));
  return CLI_OK;
}

int list_records(const std::string& path, std::ostream& out, std::ostream& err) {
  CRGSaveGame savegame;
  if (!savegame.load(path.c_str())) return code_error(err, path);
  out << "tag     length\n";
  for (int i = 0; i < savegame.num_records; ++i) {
    const CRGRecord& record = *savegame.records[i];
    out << std::left << std::setw(6) << shown_tag(record.tag) << "  ";
    // The end record is its tag alone; it has no length field.
    if (record.is_end())
      out << "-\n";
    else
      out << record.length << "\n";
  }
  return CLI_OK;
}

// The changes that set was asked for, one per field name.
struct item_change {
  const char* name;
  std::int32_t CRGItem::*field;
  bool given = false;
  std::int32_t value = 0;
};

int set_item(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() < 4) return usage_error(err, "set needs a file, an index and a field");
  const std::string& path = arguments[1];
  std::int32_t index = 0;
  if (!parse_number(arguments[2], index) || index < 0 || index >= NUM_ITEMS)
    return usage_error(err, "the index must be a number from 0 to 85: " + arguments[2]);

  item_change changes[] = {{"total", &CRGItem::total},
                           {"max", &CRGItem::max},
                           {"count", &CRGItem::count},
                           {"unknown", &CRGItem::unknown}};
  for (std::size_t i = 3; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string::size_type equals = argument.find('=');
    std::string name = argument.substr(0, equals);
    item_change* change = nullptr;
    for (item_change& candidate : changes)
      if (name == candidate.name) change = &candidate;
    if (equals == std::string::npos || change == nullptr)
      return usage_error(err, "not a field=N change: " + argument);
    if (change->given) return usage_error(err, "field given twice: " + name);
    if (!parse_number(argument.substr(equals + 1), change->value))
      return usage_error(err, "not a 32-bit number: " + argument);
    change->given = true;
  }

  CRGSaveGame savegame;
  if (!savegame.load(path.c_str())) return code_error(err, path);
  CRGItem* item = savegame.get_item(index);
  if (item == nullptr) return file_error(err, path, NO_ITEM_RECORD);
  for (const item_change& change : changes)
    if (change.given) (*item).*change.field = change.value;
  if (!savegame.save(path.c_str())) return code_error(err, path);
  print_item(out, index, *item);
  return CLI_OK;
}

}  // namespace

int run_cli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.empty()) return usage_error(err, "no command given");
  const std::string& command = arguments[0];
  if (command == "--help") {
    out << USAGE << "\n" << HELP;
    return CLI_OK;
  }
  if (command == "--version") {
    out << PROGRAM << " " << KESTREL_VERSION << "\n";
    return CLI_OK;
  }
  if (command == "set") return set_item(arguments, out, err);
  if (command != "list" && command != "records")
    return usage_error(err, "unknown command: " + command);
  if (arguments.size() != 2) return usage_error(err, command + " takes one file");
  return command == "list" ? list_items(arguments[1], out, err)
                           : list_records(arguments[1], out, err);
}
