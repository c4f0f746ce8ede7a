#include "kestrel/cli/save_commands.h"

#include <charconv>
#include <chrono>
#include <iomanip>
#include <ostream>

#include "kestrel/backups.h"
#include "kestrel/cli/cli_commands.h"
#include "kestrel/cli/cli_messages.h"
#include "kestrel/rgerrors.h"
#include "kestrel/rgsavegame.h"
#include "kestrel/savegame_edit.h"
#include "lib/generr.h"
#include "platform/utf8_path.h"

namespace {

// The number must fill the whole text: "12s" stops at the s and is refused, as is a number too
// large for int. "-5" is refused too, but only after value has become -5, so value counts only
// when this returns true.
bool parse_count(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [stop, status] = std::from_chars(text.data(), end, value);
  return !text.empty() && status == std::errc() && stop == end && value >= 0;
}

// The number of a backup in a listing: its size, or "?" when it could not
// be read.
std::string size_text(long long size) { return size < 0 ? "?" : std::to_string(size); }

}  // namespace

bool take_save_flags(std::vector<std::string>& arguments, save_flags& flags, std::string& problem) {
  // Index 0 is the command's name. Erasing brings the next argument to i, so i moves on only past
  // an argument that stays.
  for (std::size_t i = 1; i < arguments.size();) {
    if (arguments[i] == "--no-backup") {
      flags.no_backup = true;
      arguments.erase(arguments.begin() + static_cast<long>(i));
    } else if (arguments[i] == "--wait") {
      if (i + 1 >= arguments.size() || !parse_count(arguments[i + 1], flags.wait_seconds)) {
        problem = "--wait needs a number of seconds" +
                  (i + 1 < arguments.size() ? ": " + arguments[i + 1] : std::string());
        return false;
      }
      // The option goes together with its number: restore --wait 5 FILE becomes restore FILE. A
      // second --wait overrides the first.
      arguments.erase(arguments.begin() + static_cast<long>(i), arguments.begin() + static_cast<long>(i) + 2);
    } else {
      ++i;
    }
  }
  return true;
}

int edit_savegame(const std::string& path, const save_flags& flags, std::ostream& err,
                  const std::function<int(CRGSaveGame& savegame)>& change, bool load_first) {
  // Held from the load to the save, so that two edits at once both land.
  CRGSaveGame savegame;
  if (!lock_savegame(savegame, path, std::chrono::seconds(flags.wait_seconds))) {
    if (error_code == ERR_SAVEGAME_BUSY)
      return file_error(err, path, savegame_failure_text(savegame) + " Gave up after waiting " +
                                       std::to_string(flags.wait_seconds) + " s; nothing was written.");
    return code_error(err, path, savegame);
  }
  const file_identity locked = identity_of_path(path.c_str());
  if (load_first && !savegame.load(path.c_str())) return code_error(err, path, savegame);
  const int changed = change(savegame);
  if (changed != CLI_OK) return changed;
  // Content from elsewhere (a backup) replaces the file as it was locked.
  if (!load_first) savegame.take_on_disk_state(path.c_str(), locked);
  save_options options;
  if (flags.no_backup) options.backups_kept = 0;
  const save_outcome outcome = save_with_backup(savegame, path, options);
  if (outcome.status == save_status::saved) return CLI_OK;
  std::string message = save_failure_text(savegame, outcome);
  if (outcome.status == save_status::backup_failed) message += " --no-backup saves without one.";
  return file_error(err, path, message);
}

int list_backups_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 2) return usage_error(err, "backups takes one file");
  const std::string& path = arguments[1];
  const std::vector<savegame_backup> backups = list_backups(path);
  if (backups.empty()) {
    out << "No backups of " << path << " yet; a save keeps them in " << shown_path(backup_folder(path)) << "\n";
    return CLI_OK;
  }
  out << "number  time                     size\n";
  for (const savegame_backup& backup : backups) {
    out << std::right << std::setw(6) << backup.number << "  " << backup_time_text(backup) << "  "
        << size_text(backup.size);
    if (backup.first) out << "  (" << FIRST_BACKUP_NOTE << ")";
    out << "\n";
  }
  return CLI_OK;
}

int restore_backup_command(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
  std::vector<std::string> arguments = given;
  save_flags flags;
  std::string problem;
  if (!take_save_flags(arguments, flags, problem)) return usage_error(err, problem);
  if (arguments.size() < 2 || arguments.size() > 3) return usage_error(err, "restore takes a file and a backup number");
  const std::string& path = arguments[1];
  int number = 1;
  if (arguments.size() == 3 && (!parse_count(arguments[2], number) || number == 0))
    return usage_error(err, "the backup number must be 1 or more: " + arguments[2]);
  // Backup N is picked under the lock, so that a save made meanwhile (and
  // the backup it adds) cannot shift the numbers between the listing the
  // user read and the restore; the backup is read before the save's own
  // backup could push the oldest one out.
  savegame_backup chosen;
  const int status = edit_savegame(
      path, flags, err,
      [&](CRGSaveGame& savegame) {
        const std::vector<savegame_backup> backups = list_backups(path);
        if (backups.empty()) return file_error(err, path, "There are no backups of this savegame.");
        if (number > static_cast<int>(backups.size()))
          return file_error(err, path, "There is no backup " + std::to_string(number) + "; the oldest is " +
                                           std::to_string(backups.size()) + ".");
        chosen = backups[static_cast<std::size_t>(number) - 1];
        return savegame.load(chosen.path.c_str()) ? int{CLI_OK} : code_error(err, chosen.path, savegame);
      },
      false);
  if (status == CLI_OK)
    out << "Restored backup " << number << " of " << backup_time_text(chosen) << " to " << path << "\n";
  return status;
}
