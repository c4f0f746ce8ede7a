// Backing up every savegame of every install at once, as a player does
// before trying something risky: kestrel-cli backup-all and the editor's
// File > Back Up All Savegames.
#pragma once

#include <string>
#include <vector>

#include "kestrel/backups.h"
#include "kestrel/discovery/game_discovery.h"

enum class slot_backup_status {
  made,
  current,  // its newest backup holds the same bytes already: none made
  failed,
};

struct slot_backup {
  std::string path;  // the savegame
  slot_backup_status status = slot_backup_status::failed;
  backup_result backup;  // the backup made, or why not
};

// Backs up each slot of each install in turn (as a save would, keeping
// keep and daily_days), passing over those whose newest backup is the
// same bytes.
std::vector<slot_backup> back_up_all_savegames(const std::vector<game_install>& installs, int keep,
                                               int daily_days);

// What came of it, for people: "Backed up 3 savegames; 2 had a current
// backup already." and a line for each that failed, with the reason.
std::string back_up_all_summary(const std::vector<slot_backup>& outcomes);

// File > Back Up All Savegames for the installs found so far: the box's
// text (the summary, or that no install was found) and whether every
// savegame is backed up.
struct back_up_all_report {
  std::string text;
  bool all_done = true;
};
back_up_all_report back_up_all_for_user(const std::vector<game_install>& installs, int keep, int daily_days);
