// Backups of savegames: before a save replaces a savegame's content, that
// content is copied below the user's data folder, so that a save the player
// regrets (or one the game made meanwhile) can be put back. Each savegame
// has a folder of its own, named so that a user can tell which it is: its
// slot folder, its file name and a short hash of its full path
// ("SAVEGAME.001-SAVEGAME.SAV-1f3a9c2e"). Each backup is named by the time
// it was made (UTC), so that the names sort by age.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// How many backups per savegame are kept unless the user says otherwise.
constexpr int DEFAULT_BACKUPS_KEPT = 10;

struct savegame_backup {
  int number = 0;     // 1 for the newest
  std::string path;
  std::time_t time = 0;
  long long size = 0;
};

// The folder of the backups of the savegame at savegame_path:
// <data folder>/kestrel/backups/<slot>-<file>-<hash>. Empty when there is
// no data folder (no home folder).
std::string backup_folder(const std::string& savegame_path);

// The savegame's backups, newest first, numbered from 1.
std::vector<savegame_backup> list_backups(const std::string& savegame_path);

struct backup_result {
  bool made = false;
  std::string path;    // the new backup
  std::string folder;  // where it was to go
  int system_error = 0;
};

// Copies the file at savegame_path as it is now into a new backup, flushed
// to disk, then removes the oldest backups beyond keep. keep 0 makes none
// and succeeds (made false, no error). Fails with the system's reason when
// the folder or the copy cannot be made.
backup_result back_up_savegame(const std::string& savegame_path, int keep);

// "Cannot make a backup in FOLDER (reason)".
std::string backup_failure_text(const backup_result& result);

// A backup's time as the user reads it, in local time: "2026-12-25 14:28:34".
std::string backup_time_text(std::time_t time);
