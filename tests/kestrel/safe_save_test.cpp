// A save replaces the file only once every byte is written and on disk; a
// failure leaves the old file as it was and no temporary file behind.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kestrel/rgsavegame.h"
#include "lib/generr.h"
#include "tests/kestrel/savegame_fixtures.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

unsigned mode_of(const std::string& name) {
  return static_cast<unsigned>(fs::status(name).permissions()) & 07777u;
}

// A savegame of about size bytes, loaded into savegame.
void load_large(CRGSaveGame& savegame, const TempDir& folder, std::size_t size) {
  std::string name = folder.file("large-source.sav");
  write_whole_file(name, SavegameBytes().record("SVGM", patterned_payload(size)).items(example_items()).end());
  ASSERT_TRUE(savegame.load(name.c_str()));
  fs::remove(name);
}

// Runs body in a child process and gives its exit status (-1 when it did
// not exit normally). The child ends with body's result.
template <typename Body>
int in_child(Body body) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The child's exit status for a save that failed with expected_code.
int failed_with(bool saved, std::int32_t expected_code) {
  if (saved) return 10;
  return error_code == expected_code ? 0 : 11;
}

const std::string OLD_CONTENT = SavegameBytes().record("SVGM", "old").end();

}  // namespace

TEST(SafeSave, WriteThatFailsPartWayLeavesTheOldFile) {
  // A payload larger than the stream's buffer fails inside the writes; a
  // small one only when the buffer is flushed at the end.
  for (std::size_t payload : {std::size_t{64 * 1024}, std::size_t{1500}}) {
    TempDir folder;
    std::string target = folder.file("game.sav");
    write_whole_file(target, OLD_CONTENT);
    CRGSaveGame savegame;
    load_large(savegame, folder, payload);

    // The file-size limit makes the write fail after 1000 bytes; without
    // the default action of its signal the write returns a short count.
    int status = in_child([&] {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{1000, 1000};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 12;
      return failed_with(savegame.save(target.c_str()), ERR_WRITE_FILE);
    });
    EXPECT_EQ(status, 0) << payload;
    EXPECT_EQ(read_whole_file(target), OLD_CONTENT) << payload;
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"game.sav"}) << payload;
  }
}

TEST(SafeSave, ReadOnlyFileFailsToOpenAndStaysUnchanged) {
  TempDir folder;
  std::string target = folder.file("game.sav");
  write_whole_file(target, OLD_CONTENT);
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder is open to everyone: only the file's own bits forbid writing.
  fs::permissions(folder.path(), fs::perms::all);
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(target.c_str()));

  int status = in_child([&] {
    // The superuser may write any file: the save is tried as nobody.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 12;
    return failed_with(savegame.save(target.c_str()), ERR_OPEN_FILE);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_whole_file(target), OLD_CONTENT);
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"game.sav"});
}

TEST(SafeSave, TargetsThatCannotBeWrittenFailToOpen) {
  TempDir folder;
  fs::create_directory(folder.file("a-folder"));
  write_whole_file(folder.file("a-folder/inside"), "kept");
  CRGSaveGame savegame;
  for (const std::string& target : {folder.file("missing/game.sav"), folder.file("a-folder")}) {
    error_code = 0;
    EXPECT_FALSE(savegame.save(target.c_str())) << target;
    EXPECT_EQ(error_code, ERR_OPEN_FILE) << target;
  }
  EXPECT_EQ(read_whole_file(folder.file("a-folder/inside")), "kept");
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"a-folder"});
  error_code = 0;
  EXPECT_FALSE(savegame.save(nullptr));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

TEST(SafeSave, ReplacedFileKeepsItsPermissionBits) {
  for (unsigned mode : {0600u, 0640u, 0604u, 0755u}) {
    TempDir folder;
    std::string target = folder.file("game.sav");
    write_whole_file(target, OLD_CONTENT);
    fs::permissions(target, static_cast<fs::perms>(mode));
    CRGSaveGame savegame;
    ASSERT_TRUE(savegame.load(target.c_str()));
    savegame.records[0]->data[0] = 'N';
    ASSERT_TRUE(savegame.save(target.c_str()));
    EXPECT_EQ(mode_of(target), mode) << std::oct << mode;
    EXPECT_EQ(read_whole_file(target), SavegameBytes().record("SVGM", "Nld").end());
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"game.sav"});
  }
}

TEST(SafeSave, NewFileGetsTheUsualBits) {
  TempDir folder;
  CRGSaveGame savegame;
  mode_t previous = umask(027);
  bool saved = savegame.save(folder.file("new.sav").c_str());
  umask(previous);
  ASSERT_TRUE(saved);
  EXPECT_EQ(mode_of(folder.file("new.sav")), 0640u);
}

TEST(SafeSave, SymbolicLinkReplacesTheFileItPointsAt) {
  TempDir folder;
  fs::create_directory(folder.file("saves"));
  std::string real = folder.file("saves/real.sav");
  write_whole_file(real, OLD_CONTENT);
  fs::create_symlink("saves/real.sav", folder.file("first-link.sav"));
  fs::create_symlink("first-link.sav", folder.file("link.sav"));  // a chain of two
  fs::create_symlink("saves/to-be-made.sav", folder.file("dangling.sav"));
  CRGSaveGame savegame;
  std::string example = folder.file("example.sav");
  write_whole_file(example, example_savegame());
  ASSERT_TRUE(savegame.load(example.c_str()));
  fs::remove(example);

  ASSERT_TRUE(savegame.save(folder.file("link.sav").c_str()));
  ASSERT_TRUE(savegame.save(folder.file("dangling.sav").c_str()));

  EXPECT_TRUE(fs::is_symlink(folder.file("link.sav")));
  EXPECT_TRUE(fs::is_symlink(folder.file("first-link.sav")));
  EXPECT_TRUE(fs::is_symlink(folder.file("dangling.sav")));
  EXPECT_EQ(read_whole_file(real), example_savegame());
  EXPECT_EQ(read_whole_file(folder.file("saves/to-be-made.sav")), example_savegame());
  EXPECT_EQ(names_in(folder.file("saves")), (std::set<std::string>{"real.sav", "to-be-made.sav"}));
}

TEST(SafeSave, LongestFileNameStillSaves) {
  TempDir folder;
  std::string target = folder.file(std::string(251, 'n') + ".sav");  // 255 bytes
  write_whole_file(target, OLD_CONTENT);
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(target.c_str()));
  savegame.records[0]->data[0] = 'N';
  ASSERT_TRUE(savegame.save(target.c_str())) << error_code;
  EXPECT_EQ(read_whole_file(target), SavegameBytes().record("SVGM", "Nld").end());
  EXPECT_EQ(names_in(folder.path()).size(), 1u);
}
