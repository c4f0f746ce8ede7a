// A save replaces the file only once every byte is written and on disk; a
// failure leaves the old file as it was and no temporary file behind. Each
// test runs with the unnamed files of Linux and as on a file system that has
// none, where the new content goes to a named temporary file. Windows has
// no file without a name: there the named temporary file is the only way.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "kestrel/rgsavegame.h"
#include "lib/generr.h"
#include "platform/atomic_file.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/symbolic_links.h"
#include "tests/support/temp_dir.h"
#ifdef _WIN32
#include "platform/windows/windows_calls.h"
#else
#include "tests/support/child_process.h"
#include "tests/support/system_call_faults.h"
#endif

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
// A savegame of about size bytes, loaded into savegame.
void load_large(CRGSaveGame& savegame, const TempDir& folder, std::size_t size) {
  std::string name = folder.file("large-source.sav");
  write_whole_file(name, SavegameBytes().record("SVGM", patterned_payload(size)).items(example_items()).end());
  ASSERT_TRUE(savegame.load(name.c_str()));
  fs::remove(name);
}
#endif

// The child's exit status for a save that failed with expected_code.
int failed_with(bool saved, std::int32_t expected_code) {
  if (saved) return 10;
  return error_code == expected_code ? 0 : 11;
}

const std::string OLD_CONTENT = SavegameBytes().record("SVGM", "old").end();

}  // namespace

class SafeSave : public testing::TestWithParam<bool> {
#ifndef _WIN32
 protected:
  void SetUp() override {
    if (!GetParam()) act_without_unnamed_files();
  }
  void TearDown() override { restore_posix_calls(); }
#endif
};

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Temporaries, SafeSave, testing::Values(false),
#else
INSTANTIATE_TEST_SUITE_P(Temporaries, SafeSave, testing::Bool(),
#endif
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Unnamed" : "Named";
                         });

#ifndef _WIN32
TEST_P(SafeSave, WriteThatFailsPartWayLeavesTheOldFile) {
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
    EXPECT_EQ(folder.names(), std::set<std::string>{"game.sav"}) << payload;
  }
}
#endif

TEST_P(SafeSave, ReadOnlyFileFailsToOpenAndStaysUnchanged) {
  TempDir folder;
  std::string target = folder.file("game.sav");
  write_whole_file(target, OLD_CONTENT);
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder is open to everyone: only the file's own bits forbid writing.
  fs::permissions(folder.path(), fs::perms::all);
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(target.c_str()));

#ifdef _WIN32
  // The bits left are Windows' read-only attribute, which binds every user
  // but Wine's run as the superuser: there the system's refusal of the
  // file's opening for writing comes from the table of Windows calls.
  windows_call_table table = original_windows_calls();
  table.create_file = [](LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                         DWORD disposition, DWORD flags, HANDLE template_file) -> HANDLE {
    const DWORD attributes = GetFileAttributesW(name);
    if ((access & GENERIC_WRITE) != 0 && disposition == OPEN_EXISTING && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    return original_windows_calls().create_file(name, access, share, security, disposition, flags, template_file);
  };
  set_windows_calls(table);
  const int status = failed_with(savegame.save(target.c_str()), ERR_OPEN_FILE);
  restore_windows_calls();
  EXPECT_EQ(status, 0) << error_code;
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);  // for the folder's removal
#else
  int status = in_child([&] {
    // The superuser may write any file: the save is tried as nobody.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 12;
    return failed_with(savegame.save(target.c_str()), ERR_OPEN_FILE);
  });
  EXPECT_EQ(status, 0);
#endif
  EXPECT_EQ(read_whole_file(target), OLD_CONTENT);
  EXPECT_EQ(folder.names(), std::set<std::string>{"game.sav"});
}

TEST_P(SafeSave, TargetsThatCannotBeWrittenFailToOpen) {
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
  EXPECT_EQ(folder.names(), std::set<std::string>{"a-folder"});
  error_code = 0;
  EXPECT_FALSE(savegame.save(nullptr));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

#ifndef _WIN32
// Windows keeps no permission bits for a file's owner, group and others.
TEST_P(SafeSave, ReplacedFileKeepsItsPermissionBits) {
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
    EXPECT_EQ(folder.names(), std::set<std::string>{"game.sav"});
  }
}

TEST_P(SafeSave, NewFileGetsTheUsualBits) {
  TempDir folder;
  CRGSaveGame savegame;
  mode_t previous = umask(027);
  bool saved = savegame.save(folder.file("new.sav").c_str());
  umask(previous);
  ASSERT_TRUE(saved);
  EXPECT_EQ(mode_of(folder.file("new.sav")), 0640u);
}
#endif

TEST_P(SafeSave, SymbolicLinkReplacesTheFileItPointsAt) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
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
  EXPECT_EQ(folder.names("saves"), (std::set<std::string>{"real.sav", "to-be-made.sav"}));
}

TEST_P(SafeSave, LongestFileNameStillSaves) {
  TempDir folder;
  std::string target = folder.file(std::string(251, 'n') + ".sav");  // 255 bytes
  write_whole_file(target, OLD_CONTENT);
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(target.c_str()));
  savegame.records[0]->data[0] = 'N';
  ASSERT_TRUE(savegame.save(target.c_str())) << error_code;
  EXPECT_EQ(read_whole_file(target), SavegameBytes().record("SVGM", "Nld").end());
  EXPECT_EQ(folder.names().size(), 1u);
}

#ifndef _WIN32
// A save killed at any moment leaves the old file or the new one, and no
// cut copy: the new content has no name until it is whole.
TEST(KilledSave, LeavesTheOldOrTheNewFileAndNoTemporary) {
  TempDir folder;
  std::string target = folder.file("game.sav");
  CRGSaveGame savegame;
  load_large(savegame, folder, std::size_t{8} << 20);
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(savegame.save(target.c_str()));
  auto save_time = std::chrono::steady_clock::now() - started;
  const std::string new_content = read_whole_file(target);

  // Moments from the start of the save to a little after its end.
  unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<long long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(save_time).count() * 5 / 4);
  for (int round = 0; round < 40; ++round) {
    write_whole_file(target, OLD_CONTENT);
    long long delay = moment(random);
    pid_t child = fork();
    if (child == 0) _exit(savegame.save(target.c_str()) ? 0 : 1);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::string content = read_whole_file(target);
    ASSERT_TRUE(content == OLD_CONTENT || content == new_content)
        << "killed after " << delay << " us, seed " << seed << ": " << content.size() << " bytes";
    // The new content gets its name just before that name replaces the old
    // file; a kill between those two calls leaves it there, but whole. A cut
    // temporary file is never left behind.
    for (const std::string& name : folder.names()) {
      if (name == "game.sav") continue;
      ASSERT_EQ(read_whole_file(folder.file(name)), new_content)
          << name << " left, killed after " << delay << " us, seed " << seed;
      fs::remove(folder.file(name));
    }
  }
}
#endif
