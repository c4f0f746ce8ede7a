#include "kestrel/cli/cli_commands.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <ostream>

#include "kestrel/cli/cli_messages.h"
#include "kestrel/cli/game_commands.h"
#include "kestrel/cli/json_commands.h"
#include "kestrel/cli/save_commands.h"
#include "kestrel/backups.h"
#include "kestrel/itemfields.h"
#include "kestrel/itemlabels.h"
#include "kestrel/rgerrors.h"
#include "kestrel/rgsavegame.h"
#include "lib/genstrin.h"
#include "lib/generr.h"
#include "platform/runtime_errors.h"

namespace {

constexpr char PROGRAM[] = "kestrel-cli";

// The fields that set takes, "[total=N] [max=N] ...".
std::string field_changes() {
  // Built from item_fields, so a field added to that table shows up in the usage and help texts by
  // itself.
  std::string changes;
  for (const item_field& field : item_fields)
    changes += std::string(changes.empty() ? "" : " ") + "[" + field.name + "=N]";
  return changes;
}

}  // namespace

std::string usage() {
  return "Usage: kestrel-cli list FILE\n"
         "       kestrel-cli records FILE\n"
         "       kestrel-cli set [--wait SECONDS] [--no-backup] FILE INDEX " + field_changes() + "\n"
         "       kestrel-cli export FILE | import [--wait SECONDS] [--no-backup] FILE JSON\n"
         "       kestrel-cli diff A B\n"
         "       kestrel-cli backups FILE | backup-all\n"
         "       kestrel-cli restore [--wait SECONDS] [--no-backup] FILE [N]\n"
         "       kestrel-cli where [--verbose] [--json] | saves [--json]\n"
         "       kestrel-cli register [EDITOR] | unregister\n"
         "       kestrel-cli --help | --version\n";
}

// The problem often quotes an argument as typed, so control characters in it are escaped before
// they reach a terminal. Returning the status lets callers write "return usage_error(...)".
int usage_error(std::ostream& err, const std::string& problem) {
  err << PROGRAM << ": " << escape_controls(problem) << "\n" << usage();
  return CLI_USAGE;
}

// Only the path is escaped here; the message is printed as it is, so text taken from a file or an
// argument must be escaped before it is passed in.
int file_error(std::ostream& err, const std::string& path, const std::string& message) {
  err << PROGRAM << ": " << escape_controls(path) << ": " << message << "\n";
  return CLI_FAILED;
}

// The failure text is drawn from the savegame object, so pass the very one whose load has just
// failed, before it is used for anything else.
int code_error(std::ostream& err, const std::string& path, const CRGSaveGame& savegame) {
  return file_error(err, path, savegame_failure_text(savegame));
}

namespace {

// The names of the columns that list prints after index and label,
// "total, max, ...".
std::string field_names() {
  std::string names;
  for (const item_field& field : item_fields)
    names += std::string(names.empty() ? "" : ", ") + field.name;
  return names;
}

std::string help() {
  return "Shows and changes the items of a Redguard savegame.\n"
         "\n"
         "  list FILE      one line per item: index, label, " + field_names() + "\n"
         "  records FILE   each record's tag, as stored, and its length, in file order\n"
         "  set FILE INDEX " + field_changes() + "\n"
         "                 changes the fields named for item INDEX (0 to 85) and saves\n"
         "                 the file in place; the old file stays whole if that fails\n"
         "                 INDEX may be a range such as 10-20, or all\n"
         "  export FILE    the items as JSON: {\"file\": ..., \"items\": [{\"index\": 0,\n"
         "                 \"label\": ..., \"total\": N, \"max\": N, \"count\": N,\n"
         "                 \"unknown\": N}, ...]}\n"
         "  import FILE JSON\n"
         "                 sets the fields that JSON (a file, or - for standard input)\n"
         "                 names for each index, in export's form, and saves as set does\n"
         "  diff A B       one line per field that differs: index, label, field,\n"
         "                 old -> new; exit status 0 same, 1 different, 2 trouble\n"
         "  backups FILE   the backups of FILE that saves made, newest first: number,\n"
         "                 time (to the millisecond) and size, below\n"
         "                 $XDG_DATA_HOME/kestrel/backups; the first FILE ever got (its\n"
         "                 state before its first change) says \"" + FIRST_BACKUP_NOTE + "\"\n"
         "  restore FILE [N]\n"
         "                 puts backup N (default 1, the newest) back as FILE, itself a\n"
         "                 save with a backup of what it replaces\n"
         "  backup-all     a backup of every savegame of every install found (as saves\n"
         "                 lists them), except those whose newest backup is the same\n"
         "                 bytes\n"
         "\n"
         "  set, import and restore first keep the file they replace as a backup and\n"
         "  fail when they cannot. Kept: the first, the last " + std::to_string(DEFAULT_BACKUPS_KEPT) + " and the newest\n"
         "  of each of the last " + std::to_string(DEFAULT_DAILY_BACKUP_DAYS) + " days.\n"
         "  --no-backup    makes no backup at all\n"
         "  --wait SECONDS how long to wait for another program's edit of FILE\n"
         "                 (default " + std::to_string(DEFAULT_LOCK_WAIT_SECONDS) + ")\n"
         "\n"
         "  where          the savegame folder of every install of the game, one a line,\n"
         "                 the one the editor starts in first: found through the Wine\n"
         "                 prefix's registry ($WINEPREFIX, or ~/.wine), GOG's key, Steam,\n"
         "                 Lutris, Heroic, Bottles and $KESTREL_SAVEGAME_DIR; --verbose\n"
         "                 names what found each and the files passed over\n"
         "  saves          the savegames of each install (SAVEGAME.NNN/SAVEGAME.SAV):\n"
         "                 slot, file, size and time; a file that does not load says why\n"
         "  --json         where and saves print one JSON object instead\n"
         "  register [EDITOR]\n"
         "                 makes the desktop know .sav files as \"Redguard Savegame\" and\n"
         "                 open them with EDITOR (default: the editor beside this\n"
         "                 program), below $XDG_DATA_HOME (~/.local/share)\n"
         "  unregister     removes that registration again\n"
         "\n"
         "Exit status: 0 done, 1 the file could not be read or written (where, saves:\n"
         "no install found), 2 bad arguments.\n";
}

// Width of a signed 32-bit number, "-2147483648".
constexpr int NUMBER_WIDTH = 11;

// Accepts the whole text or nothing: "12x" fails because parsing stops before the end, and
// "2147483648" fails as out of range. from_chars takes a leading minus but no plus sign and no
// blanks. On such a failure the caller must not rely on value.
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

// The widths here and in print_item have to agree, or the headings drift from their columns. setw
// holds for one output only and so is repeated, while left and right stay in force until changed.
void print_item_header(std::ostream& out) {
  out << std::left << std::setw(5) << "index" << "  " << std::setw(label_width()) << "label"
      << std::right;
  for (const item_field& field : item_fields) out << "  " << std::setw(NUMBER_WIDTH) << field.name;
  out << "\n";
}

// The index also picks the label, so it must lie from 0 to NUM_ITEMS - 1.
void print_item(std::ostream& out, int index, const CRGItem& item) {
  out << std::right << std::setw(5) << index << "  " << std::left << std::setw(label_width())
      << item_labels[index] << std::right;
  for (const item_field& field : item_fields)
    out << "  " << std::setw(NUMBER_WIDTH) << item.*field.member;
  out << "\n";
}

// A tag as stored, in quotes; bytes that a terminal would act on or that
// would make the quoting unclear are shown as escapes.
std::string shown_tag(const char* tag) {
  std::string shown = "\"";
  // Goes by TAG_LENGTH and not by a closing zero: a tag is a fixed run of bytes, and a zero byte
  // within it is shown as an escape like other unprintable ones.
  for (int i = 0; i < TAG_LENGTH; ++i) {
    auto c = static_cast<unsigned char>(tag[i]);
    if (c == '"' || c == '\\') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (c >= 32 && c <= 126) {
      shown += static_cast<char>(c);
    } else {
      append_hex_escape(shown, c);
    }
  }
  return shown + "\"";
}

int list_items(const std::string& path, std::ostream& out, std::ostream& err) {
  CRGSaveGame savegame;
  if (!savegame.load(path.c_str())) return code_error(err, path, savegame);
  // Checked before the header is printed, so a savegame without items leaves the output empty.
  // Item 0 stands for the whole set: once it is there, the loop below uses the others without a
  // check of their own.
  if (savegame.get_item(0) == nullptr) return file_error(err, path, NO_ITEM_RECORD_MESSAGE);
  print_item_header(out);
  for (int index = 0; index < NUM_ITEMS; ++index) print_item(out, index, *savegame.get_item(index));
  return CLI_OK;
}

// Needs no item record, unlike list, so it can still show the structure of a savegame that list
// turns down.
int list_records(const std::string& path, std::ostream& out, std::ostream& err) {
  CRGSaveGame savegame;
  if (!savegame.load(path.c_str())) return code_error(err, path, savegame);
  out << "tag     length\n";
  for (int i = 0; i < savegame.num_records; ++i) {
    const CRGRecord& record = *savegame.records[i];
    // Six columns and two blanks match the header's "tag" and five blanks. A tag with escapes may
    // be wider, since setw is only a minimum, and then pushes its length to the right.
    out << std::left << std::setw(6) << shown_tag(record.tag) << "  ";
    // The end record is its tag alone; it has no length field.
    if (record.is_end())
      out << "-\n";
    else
      out << record.length << "\n";
  }
  return CLI_OK;
}

// The change that set was asked for in one field.
struct item_change {
  // A flag of its own, because any 32-bit value, 0 included, is one the user may ask for.
  bool given = false;
  std::int32_t value = 0;
};

// The items that set's INDEX names: one index, a range "10-20" or "all".
bool parse_items(const std::string& text, int& first, int& last) {
  if (text == "all") {
    first = 0;
    last = NUM_ITEMS - 1;
    return true;
  }
  std::int32_t low = 0, high = 0;
  // The search starts at the second character so that a leading minus counts as a sign: "-5" is
  // read as the number -5 and refused by the range check, while "10-20" splits into 10 and 20. In
  // "5--3" the high end is -3, which is below the low end and refused too.
  const std::string::size_type dash = text.find('-', 1);
  if (dash == std::string::npos) {
    if (!parse_number(text, low)) return false;
    high = low;
  } else if (!parse_number(text.substr(0, dash), low) || !parse_number(text.substr(dash + 1), high)) {
    return false;
  }
  // With low no higher than high, testing low against 0 and high against NUM_ITEMS bounds both
  // ends. first and last are written only after this, so a refused text leaves them alone.
  if (low < 0 || high >= NUM_ITEMS || low > high) return false;
  first = low;
  last = high;
  return true;
}

int set_item(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
  // A copy, since taking the save flags works on the list itself; the file, index and fields are
  // then found at fixed places.
  std::vector<std::string> arguments = given;
  save_flags flags;
  std::string problem;
  if (!take_save_flags(arguments, flags, problem)) return usage_error(err, problem);
  // Four counts the word set itself, the file, the index and at least one field.
  if (arguments.size() < 4) return usage_error(err, "set needs a file, an index and a field");
  const std::string& path = arguments[1];
  int first = 0, last = 0;
  if (!parse_items(arguments[2], first, last))
    return usage_error(err, "the index must be a number from 0 to 85, a range such as 10-20, or all: " + arguments[2]);

  item_change changes[NUM_ITEM_FIELDS];
  for (std::size_t i = 3; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string::size_type equals = argument.find('=');
    // Without '=' this is the whole argument, so a bare "total" does find a field; the test for a
    // missing '=' has to stay ahead of the use of equals + 1.
    std::string name = argument.substr(0, equals);
    const item_field* field = find_item_field(name.c_str());
    if (equals == std::string::npos || field == nullptr)
      return usage_error(err, "not a field=N change: " + argument);
    // find_item_field returns a pointer into item_fields, so the difference is the field's index,
    // and changes runs parallel to that table.
    item_change* change = &changes[field - item_fields];
    if (change->given) return usage_error(err, "field given twice: " + name);
    if (!parse_number(argument.substr(equals + 1), change->value))
      return usage_error(err, "not a 32-bit number: " + argument);
    change->given = true;
  }

  // By now the arguments are known to be good, so a mistyped one ends the command before the
  // savegame is opened. The items are copied out because the savegame being edited belongs to
  // edit_savegame.
  std::vector<CRGItem> changed;
  const int status = edit_savegame(path, flags, err, [&](CRGSaveGame& savegame) {
    if (savegame.get_item(0) == nullptr) return file_error(err, path, NO_ITEM_RECORD_MESSAGE);
    for (int index = first; index <= last; ++index) {
      for (int i = 0; i < NUM_ITEM_FIELDS; ++i)
        if (changes[i].given) set_item_field(savegame, index, item_fields[i], changes[i].value);
      // Copied after the item's fields are set, and in index order: for 10-20, changed[0] is item
      // 10 and changed[10] is item 20, which is how the report finds them.
      changed.push_back(*savegame.get_item(index));
    }
    // Spelled as an int so that both returns of the lambda have the same type, as its deduced
    // return type requires.
    return int{CLI_OK};
  });
  // The report follows the save: it tells what is on disk.
  if (status == CLI_OK)
    for (int index = first; index <= last; ++index) print_item(out, index, changed[static_cast<std::size_t>(index - first)]);
  return status;
}

int run_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.empty()) return usage_error(err, "no command given");
  const std::string& command = arguments[0];
  if (command == "--help") {
    out << usage() << "\n" << help();
    return CLI_OK;
  }
  if (command == "--version") {
    out << PROGRAM << " " << KESTREL_VERSION << "\n";
    return CLI_OK;
  }
  if (command == "set") return set_item(arguments, out, err);
  if (command == "backups") return list_backups_command(arguments, out, err);
  if (command == "backup-all") {
    if (arguments.size() != 1) return usage_error(err, command + " takes no arguments");
    return back_up_all_command(out, err);
  }
  if (command == "export") return export_items_command(arguments, out, err);
  if (command == "import") return import_items_command(arguments, out, err);
  if (command == "diff") return diff_items_command(arguments, out, err);
  if (command == "restore") return restore_backup_command(arguments, out, err);
  if (command == "register") {
    if (arguments.size() > 2) return usage_error(err, "register takes one editor at most");
    return register_savegame_type(arguments, out, err);
  }
  if (command == "where" || command == "saves") {
    install_listing how;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      if (arguments[i] == "--json" && !how.json)
        how.json = true;
      else if (arguments[i] == "--verbose" && command == "where" && !how.verbose)
        how.verbose = true;
      else
        return usage_error(err, command + " does not take " + arguments[i]);
    }
    return command == "where" ? print_savegame_folders(how, out, err) : list_savegames(how, out, err);
  }
  if (command == "unregister") {
    if (arguments.size() != 1) return usage_error(err, command + " takes no arguments");
    return unregister_savegame_type(out, err);
  }
  if (command != "list" && command != "records")
    return usage_error(err, "unknown command: " + command);
  if (arguments.size() != 2) return usage_error(err, command + " takes one file");
  return command == "list" ? list_items(arguments[1], out, err)
                           : list_records(arguments[1], out, err);
}

}  // namespace

int run_cli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
            output_closer close_out) {
  int status = run_command(arguments, out, err);
  int cause = 0;
  // Output may sit in a buffer until now, so a full disk or closed pipe can first show up at this
  // flush, after the command has reported success.
  bool written = static_cast<bool>(out.flush());
  // errno is read at once, because closing the output may overwrite it.
  if (!written) cause = errno;
  // The closer is optional, and is called even after a failed flush. If both fail, the flush's
  // cause is the one reported.
  if (close_out != nullptr && !close_out()) {
    if (written) cause = errno;
    written = false;
  }
  if (written) return status;
  std::string message = err_handler.get_error_msg(ERR_WRITE_FILE);
  if (cause != 0) message += std::string(" (") + runtime_error_text(cause) + ")";
  file_error(err, "standard output", message.c_str());
  // A command that changes files has done its job once they are written;
  // its report is extra.
  bool report_only = !arguments.empty() && (arguments[0] == "set" || arguments[0] == "restore" || arguments[0] == "import" ||
                                            arguments[0] == "register" || arguments[0] == "unregister");
  // When the output is lost, a list that returned 0 becomes CLI_FAILED, while a set that saved its
  // file still returns 0, so a script does not take the save for undone. A status other than
  // CLI_OK is passed on unchanged.
  return status == CLI_OK && !report_only ? CLI_FAILED : status;
}
