// kestrel-cli's way of changing a savegame on disk, shared by every command
// that writes one (set, restore): the options --wait SECONDS and
// --no-backup, the lock held from the load to the save, and the save that
// keeps a backup first; and the commands about the backups themselves.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class CRGSaveGame;

// How long a command waits for another program's edit of the file unless
// --wait says otherwise.
constexpr int DEFAULT_LOCK_WAIT_SECONDS = 10;

struct save_flags {
  int wait_seconds = DEFAULT_LOCK_WAIT_SECONDS;
  bool no_backup = false;
};

// Takes --wait SECONDS and --no-backup out of arguments (after the
// command's name) into flags. False, with problem set, for a bad --wait.
bool take_save_flags(std::vector<std::string>& arguments, save_flags& flags, std::string& problem);

// Locks path (waiting as flags say), loads it into savegame (unless
// load_first is false: a restore needs nothing of a file that may be
// damaged), lets change act on it and saves it with a backup of what it
// replaces. change returns CLI_OK to go on with the save, or the status to
// stop with (it says why). Every failure is said on err; returns the exit
// status.
int edit_savegame(const std::string& path, const save_flags& flags, std::ostream& err,
                  const std::function<int(CRGSaveGame& savegame)>& change, bool load_first = true);

// backups FILE
int list_backups_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// restore [--wait SECONDS] [--no-backup] FILE [N]
int restore_backup_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
