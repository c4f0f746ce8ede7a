// Backups of savegames: before a save replaces a savegame's content, that
// content is copied below the user's data folder, so that a save the player
// regrets (or one the game made meanwhile) can be put back. Each savegame
// has a folder of its own, named so that a user can tell which it is: its
// slot folder, its file name and a short hash of its full path
// ("SAVEGAME.001-SAVEGAME.SAV-1f3a9c2e"). Each backup is named by the time
// it was made (UTC), so that the names sort by age.
//
// Which backups stay: the first one a savegame ever got (its state before
// the toolset first changed it) for good, marked so in its name; the
// newest ones up to a number; and besides those, the newest one of each
// day for a number of days, so that a long sitting of many saves does not
// push out yesterday's state.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// How many backups per savegame are kept unless the user says otherwise:
// the newest ones, and one a day for the days before today.
constexpr int DEFAULT_BACKUPS_KEPT = 10;
constexpr int DEFAULT_DAILY_BACKUP_DAYS = 30;

struct savegame_backup {
  int number = 0;     // 1 for the newest
  std::string path;
  std::time_t time = 0;
  int millisecond = 0;  // of the second in time
  long long size = 0;
  bool first = false;   // the savegame before its first change, kept for good
};

// The folder of the backups of the savegame at savegame_path:
// <data folder>/kestrel/backups/<slot>-<file>-<hash>. Empty when there is
// no data folder (no home folder).
std::string backup_folder(const std::string& savegame_path);

// The savegame's backups, newest first, numbered from 1.
std::vector<savegame_backup> list_backups(const std::string& savegame_path);

struct backup_result {
  bool made = false;
  bool linked = false;  // the backup is the savegame's file itself, by a second name
  std::string path;    // the new backup
  std::string folder;  // where it was to go
  int system_error = 0;
  std::vector<std::string> others;  // the names of the folder's other backups, newest first
};

// Copies the file at savegame_path as it is now into a new backup, flushed
// to disk, then removes the backups that no longer stay: all but the first,
// the newest keep (the new one among them) and the newest of each of the
// last daily_days days. keep 0 makes none and succeeds (made false, no
// error). Fails with the system's reason when the folder or the copy cannot
// be made.
//
// With backup_way::link_old_file the backup is the savegame's file itself
// under a second name where the backups' folder is on its file system (a
// backup that costs no copy, for a save that is about to put a new file in
// the savegame's place); elsewhere, and for a file with other names, it is
// copied. A linked backup's name is not yet durable: the save syncs its
// folder before the new file takes the savegame's name
// (file_replacement::sync_before_naming).
//
// With backup_pruning::after_save the old backups are not removed yet: the
// save does that once it is done (remove_backups_beyond), so that a save
// that fails has cost no older backup.
enum class backup_way { copy, link_old_file };
enum class backup_pruning { now, after_save };
backup_result back_up_savegame(const std::string& savegame_path, int keep,
                               int daily_days = DEFAULT_DAILY_BACKUP_DAYS,
                               backup_way way = backup_way::copy,
                               backup_pruning pruning = backup_pruning::now);

// Removes the backups that no longer stay beside made, one made with
// backup_pruning::after_save.
void remove_backups_beyond(const backup_result& made, int keep, int daily_days);

// True when the savegame's newest backup holds the same bytes as the file
// at savegame_path now: another backup would add nothing.
bool newest_backup_is_current(const std::string& savegame_path);

// "Cannot make a backup in FOLDER (reason)".
std::string backup_failure_text(const backup_result& result);

// A backup's time as the user reads it, in local time, to the millisecond
// so that backups made within one second are told apart:
// "2026-12-25 14:28:34.123".
std::string backup_time_text(const savegame_backup& backup);

// What a listing adds to the first backup: "first, kept for good".
extern const char FIRST_BACKUP_NOTE[];

// A backup as a list of backups shows it: its number, its time with the
// first one marked ("2026-12-25 14:28:34.123  (first, kept for good)") and
// its size ("4088 bytes", "?" when unknown).
std::vector<std::string> backup_list_row(const savegame_backup& backup);
