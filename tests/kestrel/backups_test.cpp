// Backups of savegames and the save that makes them: the content a save
// replaces is kept first, the newest few are kept, a backup that cannot be
// made stops the save, and a save with no room beside the file writes in
// place once the old content is safe.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kestrel/backups.h"
#include "kestrel/savegame_edit.h"
#include "lib/generr.h"
#include "platform/file_identity.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A savegame whose item 2 has total, as bytes.
std::string with_total(std::int32_t total) {
  ItemPayload items = example_items();
  items.items[2].total = total;
  return example_savegame(items);
}

// Loads path, sets item 2's total and saves it through save_with_backup.
save_outcome set_total(const std::string& path, std::int32_t total, const save_options& options = {}) {
  CRGSaveGame savegame;
  EXPECT_TRUE(savegame.load(path.c_str()));
  savegame.get_item(2)->total = total;
  return save_with_backup(savegame, path, options);
}

}  // namespace

class Backups : public testing::Test {
 protected:
  TempDir folder;
  ScopedEnv data_home{"XDG_DATA_HOME", folder.file("data").c_str()};
};

TEST_F(Backups, SaveKeepsWhatItReplacesInAFolderNamedForTheSavegame) {
  fs::create_directory(folder.file("SAVEGAME.003"));
  const std::string path = folder.file("SAVEGAME.003/SAVEGAME.SAV");
  write_whole_file(path, example_savegame());
  const save_outcome outcome = set_total(path, 7);
  ASSERT_EQ(outcome.status, save_status::saved);
  ASSERT_TRUE(outcome.backup.made);
  EXPECT_EQ(read_whole_file(outcome.backup.path), example_savegame());
  EXPECT_EQ(read_whole_file(path), with_total(7));
  const std::string name = fs::path(backup_folder(path)).filename().string();
  EXPECT_EQ(name.rfind("SAVEGAME.003-SAVEGAME.SAV-", 0), 0u) << name;
  EXPECT_EQ(fs::path(backup_folder(path)).parent_path(), fs::path(folder.file("data/kestrel/backups")));
  // Two savegames of the same slot and name in other game folders do not
  // share a folder.
  EXPECT_NE(backup_folder(path), backup_folder(folder.file("other/SAVEGAME.003/SAVEGAME.SAV")));
}

TEST_F(Backups, TheNewestAreKeptNewestFirst) {
  const std::string path = folder.file("game.sav");
  write_whole_file(path, with_total(0));
  save_options options;
  options.backups_kept = 3;
  for (int total = 1; total <= 5; ++total) ASSERT_EQ(set_total(path, total, options).status, save_status::saved);
  const std::vector<savegame_backup> backups = list_backups(path);
  ASSERT_EQ(backups.size(), 4u);
  // Each holds the content its save replaced: 4, 3, 2; and the first, from
  // before the first save, stays.
  for (std::size_t i = 0; i < backups.size(); ++i) {
    EXPECT_EQ(backups[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(read_whole_file(backups[i].path), with_total(i < 3 ? 4 - static_cast<std::int32_t>(i) : 0)) << i;
    EXPECT_EQ(backups[i].size, static_cast<long long>(with_total(0).size()));
    EXPECT_EQ(backups[i].first, i == 3) << i;
  }
  EXPECT_LE(backups[0].time - std::time(nullptr), 1);
  EXPECT_LE(std::time(nullptr) - backups[2].time, 5);
  // Backups made within one second are told apart by their times.
  std::set<std::string> times;
  for (const savegame_backup& backup : backups) times.insert(backup_time_text(backup));
  EXPECT_EQ(times.size(), backups.size());
}

TEST_F(Backups, NoneKeptMakesNoneAndANewFileNeedsNone) {
  const std::string path = folder.file("game.sav");
  write_whole_file(path, example_savegame());
  save_options none;
  none.backups_kept = 0;
  EXPECT_EQ(set_total(path, 1, none).status, save_status::saved);
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(path.c_str()));
  EXPECT_EQ(save_with_backup(savegame, folder.file("new.sav"), {}).status, save_status::saved);
  EXPECT_TRUE(list_backups(path).empty());
  EXPECT_TRUE(list_backups(folder.file("new.sav")).empty());
  EXPECT_FALSE(fs::exists(folder.file("data")));
}

TEST_F(Backups, OneThatCannotBeMadeStopsTheSaveUnlessTheUserGoesWithout) {
  const std::string path = folder.file("game.sav");
  write_whole_file(path, example_savegame());
  write_whole_file(folder.file("data"), "a file where the data folder should be");
  const save_outcome stopped = set_total(path, 1);
  EXPECT_EQ(stopped.status, save_status::backup_failed);
  EXPECT_EQ(read_whole_file(path), example_savegame());
  CRGSaveGame unused;
  const std::string text = save_failure_text(unused, stopped);
  EXPECT_EQ(text.rfind("Cannot make a backup in " + backup_folder(path) + " (Not a directory)", 0), 0u) << text;
  save_options without;
  without.without_backup = true;
  EXPECT_EQ(set_total(path, 1, without).status, save_status::saved);
  EXPECT_EQ(read_whole_file(path), with_total(1));
}

// Without HOME and XDG_DATA_HOME there is no folder for backups: the
// message names where they would go and why they cannot.
TEST_F(Backups, WithoutAHomeTheMessageNamesTheFolderAndWhy) {
  const std::string path = folder.file("game.sav");
  write_whole_file(path, example_savegame());
  ScopedEnv no_data{"XDG_DATA_HOME", nullptr};
  ScopedEnv no_home{"HOME", nullptr};
  const backup_result result = back_up_savegame(path, DEFAULT_BACKUPS_KEPT);
  EXPECT_FALSE(result.made);
  EXPECT_EQ(backup_failure_text(result),
            "Cannot make a backup in $XDG_DATA_HOME/kestrel/backups or ~/.local/share/kestrel/backups (neither "
            "XDG_DATA_HOME nor HOME is set)");
  EXPECT_EQ(read_whole_file(path), example_savegame());
}

TEST_F(Backups, TheOneASaveMakesIsKeptWhenOthersCarryALaterTime) {
  // A clock that was set ahead once leaves backups named in the future.
  const std::string path = folder.file("game.sav");
  write_whole_file(path, with_total(1));
  const fs::path kept(backup_folder(path));
  fs::create_directories(kept);
  for (const char* name : {"20990101T000000.000Z.sav", "20990102T000000.000Z.sav", "20990103T000000.000Z.sav",
                           "20990104T000000.000Z.sav"})
    write_whole_file((kept / name).string(), with_total(99));
  save_options options;
  options.backups_kept = 3;
  const save_outcome outcome = set_total(path, 2, options);
  ASSERT_EQ(outcome.status, save_status::saved);
  ASSERT_TRUE(outcome.backup.made);
  ASSERT_TRUE(fs::exists(outcome.backup.path));
  EXPECT_EQ(read_whole_file(outcome.backup.path), with_total(1));
  const std::vector<savegame_backup> backups = list_backups(path);
  ASSERT_EQ(backups.size(), 4u);
  // The oldest of the others went to make room, but for the oldest of all,
  // which a folder without a first backup (of an older version) keeps as
  // its first; days ahead of today are kept as no day's.
  EXPECT_EQ(fs::path(backups[0].path).filename(), "20990104T000000.000Z.sav");
  EXPECT_EQ(fs::path(backups[1].path).filename(), "20990103T000000.000Z.sav");
  EXPECT_EQ(fs::path(backups[2].path).filename(), "20990101T000000.000Z-first.sav");
  EXPECT_TRUE(backups[2].first);
  EXPECT_EQ(backups[3].path, outcome.backup.path);
}

TEST_F(Backups, ASavegameWithTheLongestFileNameIsBackedUp) {
  // Slot, file name and hash together would pass the 255 bytes a folder's
  // name may have; the readable part is cut, at a whole UTF-8 character.
  fs::create_directory(folder.file("SAVEGAME.004"));
  struct {
    std::string file, folder_start;
  } const cases[] = {
      {"\xc3\xa9" + std::string(253, 'x'), "SAVEGAME.004-\xc3\xa9xxx"},
      // The cut would fall inside the two bytes of the é.
      {std::string(232, 'x') + "\xc3\xa9" + std::string(21, 'x'), "SAVEGAME.004-" + std::string(232, 'x') + "-"},
      {std::string(232, 'x') + "\xc3\xa9" + std::string(20, 'x') + "y", "SAVEGAME.004-" + std::string(232, 'x') + "-"},
  };
  std::set<std::string> folders;
  for (const auto& c : cases) {
    const std::string path = folder.file("SAVEGAME.004/" + c.file);
    write_whole_file(path, with_total(1));
    const save_outcome outcome = set_total(path, 2);
    ASSERT_EQ(outcome.status, save_status::saved) << save_failure_text(CRGSaveGame(), outcome);
    EXPECT_EQ(read_whole_file(outcome.backup.path), with_total(1));
    const std::string folder_name = fs::path(backup_folder(path)).filename().string();
    EXPECT_LE(folder_name.size(), 255u);
    EXPECT_EQ(folder_name.rfind(c.folder_start, 0), 0u) << folder_name;
    folders.insert(folder_name);
  }
  // The last two differ only past the cut: the hash keeps them apart.
  EXPECT_EQ(folders.size(), 3u);
}

TEST_F(Backups, TimesInNamesSortAndOnlyBackupsAreListed) {
  const std::string path = folder.file("game.sav");
  const fs::path kept(backup_folder(path));
  fs::create_directories(kept);
  for (const char* name : {"20261225T101500.000Z.sav", "20261225T101500.000Z_01.sav", "20250101T000000.000Z.sav",
                           "notes.txt", "20261225T1015.sav"})
    write_whole_file((kept / name).string(), name);
  const std::vector<savegame_backup> backups = list_backups(path);
  ASSERT_EQ(backups.size(), 3u);
  EXPECT_EQ(fs::path(backups[0].path).filename(), "20261225T101500.000Z_01.sav");
  EXPECT_EQ(fs::path(backups[1].path).filename(), "20261225T101500.000Z.sav");
  EXPECT_EQ(backups[2].time, 1735689600);  // 2025-01-01 00:00:00 UTC
}

// A small file system of its own: a savegame that fills most of it leaves
// no room for a second copy. Mounting needs the superuser.
class FullDisk : public Backups {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs the superuser";
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "tmpfs cannot be mounted here";
    mounted = true;
  }
  void TearDown() override {
    if (mounted) umount(disk.c_str());
  }
  // A savegame of about size bytes on the small disk, with after_end
  // bytes behind its end record.
  std::string large_savegame(std::size_t size, char fill, const std::string& after_end = {}) {
    const std::string path = disk + "/game.sav";
    write_whole_file(path, SavegameBytes().record("SVGM", std::string(size, fill)).items(example_items()).end() +
                               after_end);
    return path;
  }
  std::string disk = folder.file("disk");
  bool mounted = false;
};

// The bytes after the end record are kept in the very file that the
// records are written over: they must come through whole.
class FullDiskInPlace : public FullDisk, public ::testing::WithParamInterface<std::size_t> {};

INSTANTIATE_TEST_SUITE_P(AfterEnd, FullDiskInPlace, ::testing::Values(0, 1, 8 * 1024));

TEST_P(FullDiskInPlace, ASaveOfTheSameSizeIsWrittenInPlace) {
  std::string after_end;
  for (std::size_t i = 0; i < GetParam(); ++i) after_end += static_cast<char>('0' + i % 61);
  const std::string path = large_savegame(40 * 1024, 'a', after_end);
  const std::string before = read_whole_file(path);
  struct stat old_file {};
  ASSERT_EQ(stat(path.c_str(), &old_file), 0);
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(path.c_str()));
  savegame.get_item(2)->total = 99;
  // Without the way out, the second copy does not fit.
  EXPECT_FALSE(savegame.save(path.c_str()));
  EXPECT_EQ(read_whole_file(path), before);

  const save_outcome outcome = save_with_backup(savegame, path, {});
  ASSERT_EQ(outcome.status, save_status::saved) << save_failure_text(savegame, outcome);
  EXPECT_TRUE(savegame.wrote_in_place());
  EXPECT_EQ(read_whole_file(outcome.backup.path), before);
  // Written in place, the savegame is the old file: its backup is a copy.
  EXPECT_NE(identity_of_path(outcome.backup.path.c_str()), identity_of_path(path.c_str()));
  CRGSaveGame reloaded;
  ASSERT_TRUE(reloaded.load(path.c_str()));
  EXPECT_EQ(reloaded.get_item(2)->total, 99);
  struct stat new_file {};
  ASSERT_EQ(stat(path.c_str(), &new_file), 0);
  EXPECT_EQ(new_file.st_ino, old_file.st_ino);
  EXPECT_EQ(new_file.st_size, old_file.st_size);
  const std::string after = read_whole_file(path);
  ASSERT_GE(after.size(), after_end.size());
  EXPECT_EQ(after.substr(after.size() - after_end.size()), after_end);
  EXPECT_FALSE(savegame.changed_on_disk(path.c_str()));
}

// The disk stays full: the write in place fails part way, and the file is
// put back from its backup, never cut.
TEST_F(FullDisk, AnInPlaceWriteThatFailsPutsTheFileBack) {
  const std::string path = large_savegame(40 * 1024, 'a');
  const std::string before = read_whole_file(path);
  // New content larger than the whole disk.
  const std::string larger = folder.file("larger.sav");
  write_whole_file(larger, SavegameBytes().record("SVGM", std::string(80 * 1024, 'b')).items(example_items()).end());
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(larger.c_str()));
  const save_outcome outcome = save_with_backup(savegame, path, {});
  ASSERT_EQ(outcome.status, save_status::failed);
  EXPECT_TRUE(savegame.wrote_in_place());
  EXPECT_TRUE(savegame.put_back());
  const std::string text = save_failure_text(savegame, outcome);
  EXPECT_NE(text.find("(No space left on device)"), std::string::npos) << text;
  EXPECT_NE(text.find("it was put back as it was"), std::string::npos) << text;
  EXPECT_EQ(read_whole_file(path), before);
  EXPECT_EQ(read_whole_file(outcome.backup.path), before);
  EXPECT_FALSE(savegame.changed_on_disk(path.c_str()));
}

// Without a backup nothing may be written in place: the save fails and the
// file is as it was.
TEST_F(FullDisk, WithoutABackupNothingIsWrittenInPlace) {
  const std::string path = large_savegame(40 * 1024, 'a');
  const std::string before = read_whole_file(path);
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(path.c_str()));
  savegame.get_item(2)->total = 99;
  save_options options;
  options.without_backup = true;
  options.backups_kept = 0;
  const save_outcome outcome = save_with_backup(savegame, path, options);
  EXPECT_EQ(outcome.status, save_status::failed);
  EXPECT_FALSE(savegame.wrote_in_place());
  EXPECT_EQ(read_whole_file(path), before);
}

namespace {

// The name of a backup made at noon, local time, days before today, with
// minutes past the hour.
std::string name_days_ago(int days, int minutes = 0) {
  const std::time_t now = std::time(nullptr);
  std::tm day = *std::localtime(&now);
  day.tm_mday -= days;
  day.tm_hour = 12;
  day.tm_min = minutes;
  day.tm_sec = 0;
  day.tm_isdst = -1;
  const std::time_t at = std::mktime(&day);
  char name[64];
  std::strftime(name, sizeof name, "%Y%m%dT%H%M%S.000Z.sav", std::gmtime(&at));
  return name;
}

}  // namespace

// Besides the newest, the newest backup of each of the last days stays:
// a sitting of many saves today does not push out the state of yesterday.
TEST_F(Backups, OneADayStaysForTheDaysKept) {
  const std::string path = folder.file("game.sav");
  write_whole_file(path, with_total(1));
  const fs::path kept(backup_folder(path));
  fs::create_directories(kept);
  write_whole_file((kept / name_days_ago(40)).string(), "the first");
  for (int days = 1; days <= 35; ++days) write_whole_file((kept / name_days_ago(days)).string(), "day");
  // Two of one day: the later one stays.
  write_whole_file((kept / name_days_ago(15, 30)).string(), "later on day 15");
  save_options options;
  options.backups_kept = 4;
  options.daily_backup_days = 20;
  const save_outcome outcome = set_total(path, 2, options);
  ASSERT_EQ(outcome.status, save_status::saved);

  std::set<std::string> names;
  for (const savegame_backup& backup : list_backups(path)) names.insert(fs::path(backup.path).filename().string());
  std::set<std::string> expected;
  // The newest four (the one just made and days 1 to 3), one a day for
  // days 4 to 19, and the oldest, marked as the first.
  for (int days = 1; days <= 19; ++days) expected.insert(days == 15 ? name_days_ago(15, 30) : name_days_ago(days));
  const std::string oldest = name_days_ago(40);
  expected.insert(oldest.substr(0, oldest.size() - 4) + "-first.sav");
  expected.insert(fs::path(outcome.backup.path).filename().string());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names.size(), 21u);
}

// Where the backups' folder shares the savegame's file system, the save's
// backup is the old file itself: the new file takes the name, and the old
// one lives on as the backup alone. A savegame with another name (a hard
// link the player made) is copied instead, so that no write through that
// name can change the backup.
TEST_F(Backups, TheBackupIsTheOldFileItselfAndSharesNoFileWithTheSavegame) {
  const std::string path = folder.file("game.sav");
  write_whole_file(path, with_total(1));
  struct stat old_file {};
  ASSERT_EQ(stat(path.c_str(), &old_file), 0);
  const save_outcome outcome = set_total(path, 2);
  ASSERT_EQ(outcome.status, save_status::saved);
  ASSERT_TRUE(outcome.backup.linked);
  struct stat backup {}, live {};
  ASSERT_EQ(stat(outcome.backup.path.c_str(), &backup), 0);
  ASSERT_EQ(stat(path.c_str(), &live), 0);
  EXPECT_EQ(backup.st_ino, old_file.st_ino);
  EXPECT_EQ(backup.st_nlink, 1u);
  EXPECT_NE(live.st_ino, backup.st_ino);
  EXPECT_EQ(read_whole_file(outcome.backup.path), with_total(1));
  EXPECT_EQ(read_whole_file(path), with_total(2));

  ASSERT_EQ(link(path.c_str(), folder.file("other name.sav").c_str()), 0);
  const save_outcome copied = set_total(path, 3);
  ASSERT_EQ(copied.status, save_status::saved);
  EXPECT_FALSE(copied.backup.linked);
  EXPECT_EQ(read_whole_file(copied.backup.path), with_total(2));
  EXPECT_NE(identity_of_path(copied.backup.path.c_str()), identity_of_path(folder.file("other name.sav").c_str()));
}

// The old backups go only once the save is done: a save that fails after
// its backup was made (here the game saved meanwhile, so the edit of the
// older content is refused) leaves every backup there was, also those the
// save would have pushed out; a linked backup is taken back, a copied one
// stays. Once a save is done, they go as usual.
TEST_F(Backups, ASaveThatFailsRemovesNoOlderBackup) {
  struct where {
    const char* name;
    std::string data_home;
    bool linked;
  };
  const std::vector<where> places = {
      {"backups beside", folder.file("data"), true},
      {"backups on another file system", "/dev/shm/" + folder.path().filename().string(), false}};
  struct stat here {}, shm {};
  for (const where& place : places) {
    SCOPED_TRACE(place.name);
    if (!place.linked && (stat(folder.path().c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 ||
                          here.st_dev == shm.st_dev))
      continue;  // no other file system at /dev/shm
    ScopedEnv home("XDG_DATA_HOME", place.data_home.c_str());
    const std::string path = folder.file(std::string("game-") + (place.linked ? "1" : "2") + ".sav");
    write_whole_file(path, with_total(1));
    const fs::path kept(backup_folder(path));
    fs::create_directories(kept);
    const std::string first = name_days_ago(40);
    const std::vector<std::string> older = {first.substr(0, first.size() - 4) + "-first.sav", name_days_ago(3),
                                            name_days_ago(2), name_days_ago(1)};
    for (const std::string& name : older) write_whole_file((kept / name).string(), "older");
    save_options options;
    options.backups_kept = 2;
    options.daily_backup_days = 0;

    CRGSaveGame savegame;
    ASSERT_TRUE(savegame.load(path.c_str()));
    savegame.get_item(2)->total = 2;
    // The game's save, renamed into place after the load.
    write_whole_file(path + ".new", with_total(9));
    fs::rename(path + ".new", path);
    const save_outcome failed = save_with_backup(savegame, path, options);
    ASSERT_EQ(failed.status, save_status::failed);
    EXPECT_EQ(read_whole_file(path), with_total(9));
    std::set<std::string> names;
    for (const savegame_backup& backup : list_backups(path)) names.insert(fs::path(backup.path).filename().string());
    std::set<std::string> expected(older.begin(), older.end());
    if (!place.linked) expected.insert(fs::path(failed.backup.path).filename().string());
    EXPECT_EQ(names, expected);

    const save_outcome saved = set_total(path, 3, options);
    ASSERT_EQ(saved.status, save_status::saved);
    names.clear();
    for (const savegame_backup& backup : list_backups(path)) names.insert(fs::path(backup.path).filename().string());
    const std::string newest_other = place.linked ? older[3] : fs::path(failed.backup.path).filename().string();
    EXPECT_EQ(names, (std::set<std::string>{older[0], newest_other, fs::path(saved.backup.path).filename().string()}));
  }
  std::error_code error;
  fs::remove_all(places[1].data_home, error);
}
