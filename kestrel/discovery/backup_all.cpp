#include "kestrel/discovery/backup_all.h"

#include <algorithm>

#include "kestrel/savegame_folder.h"

std::vector<slot_backup> back_up_all_savegames(const std::vector<game_install>& installs, int keep,
                                               int daily_days) {
  std::vector<slot_backup> outcomes;
  for (const game_install& install : installs) {
    for (const savegame_slot& slot : savegame_slots(install.savegame_folder)) {
      slot_backup done;
      done.path = slot.path;
      if (newest_backup_is_current(slot.path)) {
        done.status = slot_backup_status::current;
      } else {
        done.backup = back_up_savegame(slot.path, keep, daily_days);
        done.status = done.backup.made ? slot_backup_status::made : slot_backup_status::failed;
      }
      outcomes.push_back(done);
    }
  }
  return outcomes;
}

namespace {

std::string savegames_text(int count) {
  return std::to_string(count) + (count == 1 ? " savegame" : " savegames");
}

}  // namespace

std::string back_up_all_summary(const std::vector<slot_backup>& outcomes) {
  int made = 0, current = 0, failed = 0;
  std::string failures;
  for (const slot_backup& slot : outcomes) {
    if (slot.status == slot_backup_status::made) ++made;
    if (slot.status == slot_backup_status::current) ++current;
    if (slot.status != slot_backup_status::failed) continue;
    ++failed;
    failures += "\n" + slot.path + ": " + backup_failure_text(slot.backup);
  }
  if (outcomes.empty()) return "The installs found hold no savegames.";
  std::string text = "Backed up " + savegames_text(made);
  if (current > 0) text += "; " + savegames_text(current) + " had a current backup already";
  if (failed > 0) text += "; " + savegames_text(failed) + " could not be backed up:";
  return text + (failed > 0 ? "" : ".") + failures;
}

back_up_all_report back_up_all_for_user(const std::vector<game_install>& installs, int keep, int daily_days) {
  if (installs.empty()) return {"No install of the game has been found, so there are no savegames to back up.", true};
  const std::vector<slot_backup> outcomes = back_up_all_savegames(installs, keep, daily_days);
  const bool all_done = std::none_of(outcomes.begin(), outcomes.end(),
                                     [](const slot_backup& slot) { return slot.status == slot_backup_status::failed; });
  return {back_up_all_summary(outcomes), all_done};
}
