#include "kestrel/savegame_edit.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>

#include "kestrel/rgerrors.h"
#include "lib/generr.h"
#include "platform/file_identity.h"
#include "platform/file_size.h"
#include "platform/in_place_file.h"
#include "platform/filemode.h"
#include "platform/utf8_path.h"

namespace {

// Short enough that the lock is taken soon after the other program lets
// go, long enough not to keep a processor busy.
constexpr std::chrono::milliseconds LOCK_RETRY{50};

}  // namespace

bool lock_savegame(CRGSaveGame& savegame, const std::string& path, std::chrono::milliseconds limit,
                   const std::function<void(std::chrono::milliseconds waited)>& waiting) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (savegame.try_lock(path.c_str())) return true;
    // A file that is not there yet is made by the save.
    if (error_code != ERR_SAVEGAME_BUSY) return savegame.system_error() == ENOENT;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (waited >= limit) return false;
    if (waiting) waiting(waited);
    std::this_thread::sleep_for(std::min(LOCK_RETRY, limit - waited));
  }
}

save_outcome save_with_backup(CRGSaveGame& savegame, const std::string& path, const save_options& options) {
  save_outcome outcome;
  // A look that fails (rather than finds nothing) counts as a file there:
  // the save that follows may still replace it, so it gets its backup.
  errno = 0;
  const bool replaces = probe_file(path.c_str()).exists || (errno != 0 && errno != ENOENT && errno != ENOTDIR);
  // A file that may not be written fails the save before anything is
  // touched; its reason is the one to tell, not the backup's. Only a
  // refusal that holds on a second look says so: a question that fails
  // (an I/O error, a passing fault) is no answer, and the backup is made.
  const auto refused_once = [&] {
    errno = 0;
    return !may_write_file(path.c_str()) && (errno == 0 || errno == EACCES || errno == EPERM || errno == EROFS);
  };
  if (replaces && options.backups_kept > 0 && !(refused_once() && refused_once())) {
    outcome.backup = back_up_savegame(path, options.backups_kept, options.daily_backup_days,
                                      backup_way::link_old_file, backup_pruning::after_save);
    if (!outcome.backup.made && !options.without_backup) {
      outcome.status = save_status::backup_failed;
      return outcome;
    }
  }
  if (outcome.backup.linked) {
    // The backup is the file under the name: a save that puts a new file in
    // its place leaves the old one to the backup alone, and no write in
    // place may follow, which would change the backup with the savegame.
    // The backup's name is made durable just before the new file takes the
    // savegame's.
    if (savegame.save(path.c_str(), nullptr, outcome.backup.folder.c_str())) {
      outcome.status = save_status::saved;
      remove_backups_beyond(outcome.backup, options.backups_kept, options.daily_backup_days);
      return outcome;
    }
    const int cause = savegame.system_error();
    // Failed before the name changed hands: the backup is still the live
    // file, so it goes; where no new file fits beside the savegame, a copy
    // takes its place, for the write in place to be undone by.
    std::error_code unused;
    if (identity_of_path(outcome.backup.path.c_str()) == identity_of_path(path.c_str()))
      std::filesystem::remove(path_from_utf8(outcome.backup.path), unused);
    if (!no_room_beside(cause)) {
      outcome.status = save_status::failed;
      outcome.backup = backup_result();
      return outcome;
    }
    outcome.backup = back_up_savegame(path, options.backups_kept, options.daily_backup_days, backup_way::copy,
                                      backup_pruning::after_save);
    if (!outcome.backup.made) {
      // Nothing was written; the save's failure (error_code, the system's
      // reason) is the one to tell.
      outcome.status = save_status::failed;
      outcome.backup = backup_result();
      return outcome;
    }
  }
  // Only a backup lets a write in place be undone when it fails part way.
  const char* old_copy = outcome.backup.made ? outcome.backup.path.c_str() : nullptr;
  outcome.status = savegame.save(path.c_str(), old_copy) ? save_status::saved : save_status::failed;
  if (outcome.status == save_status::saved)
    remove_backups_beyond(outcome.backup, options.backups_kept, options.daily_backup_days);
  return outcome;
}

std::string save_failure_text(const CRGSaveGame& savegame, const save_outcome& outcome) {
  if (outcome.status == save_status::backup_failed) return backup_failure_text(outcome.backup) + "; nothing was written.";
  std::string text = savegame_failure_text(savegame);
  if (error_code == ERR_SAVEGAME_CHANGED) text += " Nothing was written; try again to change the file as it is now.";
  if (savegame.put_back()) {
    text += " Writing it in place failed too; it was put back as it was.";
  } else if (savegame.wrote_in_place()) {
    text += " The file was written in place and may be damaged; its content from before is in the backup " +
            outcome.backup.path + ".";
  }
  return text;
}
