// The save of a savegame at every fault point: the lock, the load and the
// save of kestrel-cli's set (the editor saves through the same core) run
// once for each call of each kind that they make, with that one call
// failing, and after each the savegame is the old file or the new one,
// nothing is left beside it, and the result says which.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "kestrel/backups.h"
#include "kestrel/rgsavegame.h"
#include "kestrel/savegame_edit.h"
#include "platform/file_identity.h"
#include "platform/filecopy.h"
#include "tests/support/fault_loop.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// Larger than the save's stream buffer, so that the content takes several
// writes; the bytes after the end record are copied in two pieces.
const ItemPayload OLD_ITEMS = example_items();
ItemPayload new_items() {
  ItemPayload items = example_items();
  items.items[2].total = 777;
  return items;
}
std::string savegame_with(const ItemPayload& items) {
  return SavegameBytes()
      .record("SVGM", patterned_payload(200 * 1024))
      .items(items)
      .raw("END ")
      .raw(patterned_payload(COPY_PIECE_SIZE + 3000, 5))
      .bytes();
}

// Whether the save's new file is unnamed until it takes the savegame's name.
// Linux makes it so where the file system can, and names it beside the
// savegame where not; Windows has no unnamed files and always names it.
#ifdef _WIN32
const bool UNNAMED_WAYS[] = {false};
#else
const bool UNNAMED_WAYS[] = {true, false};
#endif

class SaveFaultLoop : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
#ifndef _WIN32
    if (!GetParam()) act_without_unnamed_files();
#endif
  }
  void TearDown() override { restore_system_calls(); }
};

INSTANTIATE_TEST_SUITE_P(Temporaries, SaveFaultLoop, testing::ValuesIn(UNNAMED_WAYS),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Unnamed" : "Named";
                         });

}  // namespace

TEST_P(SaveFaultLoop, SavegameIsOldOrNewWithNothingBesideAndTheResultSaysWhich) {
  const std::string old_bytes = savegame_with(OLD_ITEMS);
  const std::string new_bytes = savegame_with(new_items());
  int missed = 0;
  const int tried = for_every_fault_point(
      std::string("set on a savegame, ") + (GetParam() ? "unnamed files" : "named temporaries"),
      [&](const fault_point* point) {
        SCOPED_TRACE(point != nullptr ? point->name() : "no fault");
        TempDir folder;
        const std::string target = folder.file("game.sav");
        write_whole_file(target, old_bytes);
        bool saved = false;
        {
          faults_armed armed(point);
          CRGSaveGame savegame;
          saved = savegame.lock(target.c_str()) && savegame.load(target.c_str());
          if (saved) savegame.get_item(2)->total = 777;
          saved = saved && savegame.save(target.c_str());
        }
        const std::string now = read_whole_file(target);
        EXPECT_TRUE(now == old_bytes || now == new_bytes) << "a savegame of " << now.size()
                                                          << " bytes, neither old nor new";
        EXPECT_EQ(now == new_bytes, saved) << (saved ? "reported saved" : "reported failed");
        EXPECT_EQ(folder.names(), std::set<std::string>{"game.sav"});
        if (point == nullptr) {
          EXPECT_TRUE(saved);
        } else if (!faults_armed::hit()) {
          ++missed;
        }
      });
  EXPECT_GT(tried, 0);
  // Every point of the counting run is met again: the calls do not vary
  // from one run to the next.
  EXPECT_EQ(missed, 0);
}

// On Windows a stream's writes go to WriteFile by the C runtime, out of the
// table's reach: a lasting write fault fails only the bytes after the end
// record, which a write in place puts over the very same bytes. The file is
// then new while the save, rightly failed, says it may be damaged and names
// the backup: it claims neither, and the check of which is left out.
#ifdef _WIN32
constexpr bool STREAM_WRITES_UNREACHED = true;
#else
constexpr bool STREAM_WRITES_UNREACHED = false;
#endif

// Whether the save takes the savegame's file system for one whose journal
// commits in order (and the old file's pages for written back), which
// leaves out the syncs of the old file and of the backups' folder; Linux
// asks the file system, and the test can make it answer so.
#ifdef _WIN32
const bool IN_ORDER_WAYS[] = {false};
#else
const bool IN_ORDER_WAYS[] = {false, true};

int answered_in_order(int fd, struct statfs* info) {
  if (original_posix_calls().fstatfs(fd, info) != 0) return -1;
  info->f_type = 0x58465342;  // XFS
  return 0;
}
int answered_written_back(int, unsigned long long* pages) {
  *pages = 0;
  return 0;
}
#endif

// One call failing, or a disk that stays full (a call that keeps failing)
// from each call on: the save with its backup (as set, import, restore and
// the editor's Save make it), with and without the backup, leaves the
// savegame old or new, whole, and says which; once the old content is gone
// from the savegame's name, a backup holds it. The backup is the old file
// itself where it can be: after every outcome (saved, failed before the
// new file took the name) no backup listed shares its file with the
// savegame, so that no later write in place changes one.
class BackupFaultLoop : public testing::TestWithParam<std::tuple<bool, fault_mode, bool>> {
 protected:
  void SetUp() override {
#ifndef _WIN32
    if (std::get<2>(GetParam())) {
      posix_call_table table = original_posix_calls();
      table.fstatfs = answered_in_order;
      table.unwritten_pages = answered_written_back;
      set_posix_calls(table);
    }
#endif
  }
  void TearDown() override { restore_system_calls(); }
};

INSTANTIATE_TEST_SUITE_P(Backups, BackupFaultLoop,
                         testing::Combine(testing::Bool(), testing::Values(fault_mode::once, fault_mode::lasting),
                                          testing::ValuesIn(IN_ORDER_WAYS)),
                         [](const testing::TestParamInfo<std::tuple<bool, fault_mode, bool>>& info) {
                           return std::string(std::get<0>(info.param) ? "WithBackup" : "WithoutBackup") +
                                  (std::get<1>(info.param) == fault_mode::once ? "OneFault" : "Lasting") +
                                  (std::get<2>(info.param) ? "CommitsInOrder" : "");
                         });

TEST_P(BackupFaultLoop, SavegameIsOldOrNewAndWholeAndNoBackupSharesItsFile) {
  const bool with_backup = std::get<0>(GetParam());
  const fault_mode mode = std::get<1>(GetParam());
  const std::string old_bytes = savegame_with(OLD_ITEMS);
  const std::string new_bytes = savegame_with(new_items());
  save_options options;
  if (!with_backup) {
    options.backups_kept = 0;
    options.without_backup = true;
  }
  const int tried = for_every_fault_point(
      std::string("save with a backup, ") + (mode == fault_mode::lasting ? "lasting faults, " : "one fault, ") +
          (with_backup ? "with" : "without") + " a backup",
      [&](const fault_point* point) {
        SCOPED_TRACE(point != nullptr ? point->name() : "no fault");
        TempDir folder;
        // Windows keeps the backups in the user's local application data,
        // which the suite's Wine prefix makes temporary.
        ScopedEnv data_home("XDG_DATA_HOME", folder.file("data").c_str());
        const std::string target = folder.file("game.sav");
        write_whole_file(target, old_bytes);
        bool saved = false;
        bool said_may_be_damaged = false;
        {
          faults_armed armed(point);
          CRGSaveGame savegame;
          saved = savegame.lock(target.c_str()) && savegame.load(target.c_str());
          if (saved) savegame.get_item(2)->total = 777;
          saved = saved && save_with_backup(savegame, target, options).status == save_status::saved;
          said_may_be_damaged = savegame.wrote_in_place() && !savegame.put_back();
        }
        const std::string now = read_whole_file(target);
        EXPECT_TRUE(now == old_bytes || now == new_bytes) << "a savegame of " << now.size()
                                                          << " bytes, neither old nor new";
        if (!STREAM_WRITES_UNREACHED || !said_may_be_damaged) {
          EXPECT_EQ(now == new_bytes, saved) << (saved ? "reported saved" : "reported failed");
        }
        const file_identity live = identity_of_path(target.c_str());
        const std::vector<savegame_backup> backups = list_backups(target);
        for (const savegame_backup& backup : backups) {
          EXPECT_NE(identity_of_path(backup.path.c_str()), live) << backup.path << " is the savegame's file";
          EXPECT_EQ(read_whole_file(backup.path), old_bytes);
        }
        if (with_backup && now != old_bytes) {
          EXPECT_FALSE(backups.empty()) << "the old content is in no backup";
        }
        if (point == nullptr) {
          EXPECT_TRUE(saved);
          EXPECT_EQ(list_backups(target).size(), with_backup ? 1u : 0u);
        }
      },
      mode);
  EXPECT_GT(tried, 0);
}
