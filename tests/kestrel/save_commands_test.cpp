// kestrel-cli's backups, restore and the options of the commands that
// save: --wait and --no-backup.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kestrel/backups.h"
#include "kestrel/rgsavegame.h"
#include "platform/file_lock.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/kestrel/cli_run.h"
#include "tests/support/blocked_backups.h"
#include "tests/support/lines.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// Index 2 is the item that "set path 2 total=N" changes in the tests below, so the file after such
// a command can be compared byte for byte with with_total(N).
std::string with_total(std::int32_t total) {
  ItemPayload items = example_items();
  items.items[2].total = total;
  return example_savegame(items);
}

}  // namespace

// XDG_DATA_HOME points into the test's own temporary folder, so a test finds only the backups it
// made itself.
class SaveCommands : public testing::Test {
 protected:
  // Written directly and not with set, so a test starts with no backup.
  void SetUp() override { write_whole_file(path, with_total(0)); }
  // Three saves: totals 1, 2, 3; the backups hold 2, 1, 0, newest first.
  void three_saves() {
    // Each set backs up the content it replaces: total=1 puts away the 0 from SetUp, total=2 the
    // 1, total=3 the 2. The file itself ends with 3, which no backup holds. A failed ASSERT leaves
    // this helper only, and the calling test runs on.
    for (const char* total : {"total=1", "total=2", "total=3"}) ASSERT_EQ(run({"set", path, "2", total}).status, 0);
  }
  // Must stay the first member: data_home and path are built from it, and it is destroyed after
  // them.
  TempDir folder;
  ScopedEnv data_home{"XDG_DATA_HOME", folder.file("data").c_str()};
  std::string path = folder.file("game.sav");
};

TEST_F(SaveCommands, BackupsListsNewestFirstWithTimeAndSize) {
  const cli_run none = run({"backups", path});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "No backups of " + path + " yet; a save keeps them in " + backup_folder(path) + "\n");
  three_saves();
  const cli_run listed = run({"backups", path});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const std::vector<std::string> lines = split_lines(listed.out);
  ASSERT_EQ(lines.size(), 4u) << listed.out;
  EXPECT_EQ(lines[0], "number  time                     size");
  const std::vector<savegame_backup> backups = list_backups(path);
  // The oldest is the savegame before the first save, kept for good.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(lines[1 + i], "     " + std::to_string(i + 1) + "  " + backup_time_text(backups[i]) + "  " +
                                std::to_string(with_total(0).size()) + (i == 2 ? "  (first, kept for good)" : ""));
}

TEST_F(SaveCommands, RestorePutsTheOldBytesBackAndKeepsWhatItReplaced) {
  three_saves();
  // The cases run in order on the same file and the second depends on the first: restoring the
  // newest backup puts the replaced 3 in front, so the backups hold 3, 2, 1, 0 and total 0 moves
  // from number 3 to number 4.
  struct {
    std::vector<std::string> arguments;
    std::string content;
  } const cases[] = {
      {{"restore", path}, with_total(2)},       // the newest: before the last save
      {{"restore", path, "4"}, with_total(0)},  // the first save's backup, one further back now
  };
  for (const auto& c : cases) {
    const std::string replaced = read_whole_file(path);
    const cli_run restored = run(c.arguments);
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(restored.out.rfind("Restored backup ", 0), 0u) << restored.out;
    EXPECT_EQ(read_whole_file(path), c.content);
    // The restore is itself a save: what it replaced is the newest backup.
    EXPECT_EQ(read_whole_file(list_backups(path)[0].path), replaced);
  }
}

TEST_F(SaveCommands, RestoreOverADamagedFileAndItsFailures) {
  three_saves();
  // This direct write makes no backup, so number 3 is still total 0. The restore then backs up the
  // damaged bytes too, which is why the oldest is number 4 in the first message below.
  write_whole_file(path, "SVG");  // cut short: no longer loads
  ASSERT_EQ(run({"restore", path, "3"}).status, 0);
  EXPECT_EQ(read_whole_file(path), with_total(0));

  // Status 1 is for a well-formed command that cannot be carried out, 2 for wrong arguments. In
  // the first --wait case the path stands where the seconds belong.
  struct {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } const cases[] = {
      {{"restore", path, "9"}, 1, ": There is no backup 9; the oldest is 4.\n"},
      {{"restore", folder.file("other.sav")}, 1, ": There are no backups of this savegame.\n"},
      {{"restore", path, "0"}, 2, "the backup number must be 1 or more: 0"},
      {{"restore", path, "x"}, 2, "the backup number must be 1 or more: x"},
      {{"restore"}, 2, "restore takes a file and a backup number"},
      {{"backups"}, 2, "backups takes one file"},
      {{"set", "--wait", path, "2", "total=1"}, 2, "--wait needs a number of seconds"},
      {{"set", path, "2", "total=1", "--wait", "-1"}, 2, "--wait needs a number of seconds: -1"},
  };
  const std::string before = read_whole_file(path);
  for (const auto& c : cases) {
    const cli_run result = run(c.arguments);
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(result.status, c.status) << shown;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << shown << result.err;
  }
  EXPECT_EQ(read_whole_file(path), before);
}

TEST_F(SaveCommands, NoBackupSavesWithoutOne) {
  const BlockedBackups backups(folder);
  const cli_run refused = run({"set", path, "2", "total=5"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("; nothing was written. --no-backup saves without one."), std::string::npos)
      << refused.err;
  EXPECT_EQ(read_whole_file(path), with_total(0));
  const cli_run saved = run({"set", "--no-backup", path, "2", "total=5"});
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(read_whole_file(path), with_total(5));
}

// Another program holds the savegame's lock (the editor while it writes, or
// flock(1); here this test, through the platform's lock): set waits as long
// as --wait says, then gives up unwritten.
TEST_F(SaveCommands, WaitGivesUpOnALockThatIsNotLetGo) {
  auto held = std::make_unique<file_lock>();
  ASSERT_TRUE(held->lock(path.c_str()));
  for (int seconds : {0, 1}) {
    const auto start = std::chrono::steady_clock::now();
    const cli_run result = run({"set", "--wait", std::to_string(seconds), path, "2", "total=5"});
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "kestrel-cli: " + path + ": Another program is using the savegame! Gave up after waiting " +
                              std::to_string(seconds) + " s; nothing was written.\n");
    EXPECT_GE(waited, std::chrono::seconds(seconds));
    EXPECT_LT(waited, std::chrono::seconds(seconds) + std::chrono::milliseconds(800));
  }
  held.reset();
  EXPECT_EQ(read_whole_file(path), with_total(0));
  EXPECT_TRUE(list_backups(path).empty());
  EXPECT_EQ(run({"set", "--wait", "1", path, "2", "total=5"}).status, 0);
}

// restore N reads the backups under the lock: a save that another program
// makes while restore waits (with its own backup) is backup 1 by the time
// restore picks, so N means the same backups as a listing after the save.
TEST_F(SaveCommands, RestorePicksItsBackupUnderTheLock) {
  three_saves();
  auto held = std::make_unique<file_lock>();
  ASSERT_TRUE(held->lock(path.c_str()));
  std::thread restore([&] { EXPECT_EQ(run({"restore", "--wait", "10", path, "1"}).status, 0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The other program's save, made under the lock that restore waits for.
  ASSERT_TRUE(back_up_savegame(path, DEFAULT_BACKUPS_KEPT).made);
  write_whole_file(path, with_total(7));
  held.reset();
  restore.join();
  EXPECT_EQ(read_whole_file(path), with_total(3));
}

// The state before the first change survives any number of saves in one
// sitting, and --no-backup makes none.
TEST_F(SaveCommands, FifteenSavesThenTheFirstBackupGivesTheOriginalBytes) {
  const std::string original = read_whole_file(path);
  for (int total = 1; total <= 15; ++total)
    ASSERT_EQ(run({"set", path, "2", "total=" + std::to_string(total)}).status, 0) << total;
  const std::vector<savegame_backup> backups = list_backups(path);
  ASSERT_EQ(backups.size(), static_cast<std::size_t>(DEFAULT_BACKUPS_KEPT) + 1);
  ASSERT_TRUE(backups.back().first);
  EXPECT_EQ(read_whole_file(backups[0].path), with_total(14));
  const cli_run restored = run({"restore", path, std::to_string(backups.back().number)});
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(read_whole_file(path), original);

  const std::size_t listed = list_backups(path).size();
  ASSERT_EQ(run({"set", "--no-backup", path, "2", "total=99"}).status, 0);
  EXPECT_EQ(list_backups(path).size(), listed);
  EXPECT_EQ(read_whole_file(path), with_total(99));
}
