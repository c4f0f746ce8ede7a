// The steps every edit of a savegame on disk goes through, whichever
// program makes it: the savegame's lock, waited for only so long, and a save
// that first keeps a backup of the content it replaces and, when no new file
// fits beside the savegame, writes over it in place.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "kestrel/backups.h"
#include "kestrel/rgsavegame.h"

// Takes the savegame's lock, trying again until limit has passed; waiting
// is called between the tries (a front-end shows a busy cursor or keeps its
// window drawn). False with error_code ERR_SAVEGAME_BUSY when another
// program still holds it then, or as CRGSaveGame::lock when the file cannot
// be opened. A file that is not there yet has nothing to lock: true.
bool lock_savegame(CRGSaveGame& savegame, const std::string& path, std::chrono::milliseconds limit,
                   const std::function<void(std::chrono::milliseconds waited)>& waiting = {});

struct save_options {
  int backups_kept = DEFAULT_BACKUPS_KEPT;  // 0: no backup
  int daily_backup_days = DEFAULT_DAILY_BACKUP_DAYS;
  bool without_backup = false;               // save even when the backup fails
};

enum class save_status {
  saved,
  backup_failed,  // nothing written: the backup could not be made
  failed,         // the save failed (error_code, system_error)
};

struct save_outcome {
  save_status status = save_status::failed;
  backup_result backup;  // the backup made, or why it failed
};

// Saves the savegame to path, which the caller has locked: first a backup
// of the file there (when there is one and backups are kept), then the
// save. Without a backup the save stops unless options.without_backup; a
// save may write in place only with a backup, which puts the old content
// back when the write fails.
save_outcome save_with_backup(CRGSaveGame& savegame, const std::string& path, const save_options& options);

// The reason a save failed, for the user: the savegame's message with the
// system's reason, and where a write in place failed, whether the file was
// put back or, when it could not be, the backup
// that holds the content from before.
std::string save_failure_text(const CRGSaveGame& savegame, const save_outcome& outcome);
