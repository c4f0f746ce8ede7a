#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/filecopy.h"
#include "platform/filemode.h"
#include "platform/special_dirs.h"
#include "setup/engine/setup_folders.h"
#include "setup/engine/setup_type.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/symbolic_links.h"

namespace fs = std::filesystem;

namespace {

// The folders with and without their overrides, in a home folder of the
// test's own.
class SpecialDirs : public testing::Test {
 protected:
  // Members are initialised in the order of declaration: home needs temp, and home_env needs home.
  // The home folder itself is only named here, not created, which lets tests detect whether a
  // lookup made it.
  TempDir temp;
  const std::string home = temp.file("home");
  ScopedEnv home_env{"HOME", home.c_str()};
  // The remaining variables are cleared, so that settings of the shell running the tests do not
  // change the defaults.
  ScopedEnv data_env{"XDG_DATA_HOME", nullptr};
  ScopedEnv windows_env{"SETUP_WINDOWS_DIR", nullptr};
  ScopedEnv system_env{"SETUP_SYSTEM_DIR", nullptr};
  ScopedEnv programs_env{"SETUP_PROGRAMS_DIR", nullptr};
};

// Asking where the folders are makes none of them (a --help, a cancelled
// setup or the uninstaller leaves the home folder as it was).
TEST_F(SpecialDirs, DefaultsLieInTheHomeFolderAndAreNotMadeWhenAsked) {
  EXPECT_EQ(windows_directory(), home + "/.local/share");
  EXPECT_EQ(system_directory(), home + "/.local/lib");
  EXPECT_EQ(programs_directory(), home + "/.local/share/applications");
  SETUP_TYPE setup;
  EXPECT_TRUE(setup.folders.windows_default);
  EXPECT_TRUE(setup.folders.system_default);
  EXPECT_FALSE(fs::exists(home));
}

TEST_F(SpecialDirs, DataHomeMovesTheWindowsAndProgramsFolders) {
  const std::string data = temp.file("data");
  ScopedEnv set{"XDG_DATA_HOME", data.c_str()};
  EXPECT_EQ(windows_directory(), data);
  EXPECT_EQ(programs_directory(), data + "/applications");
  // The system folder has no place under XDG_DATA_HOME and stays below HOME.
  EXPECT_EQ(system_directory(), home + "/.local/lib");
}

TEST_F(SpecialDirs, RelativeDataHomeIsIgnored) {
  // The XDG base directory rules tell programs to ignore relative paths. The SETUP_ overrides
  // differ: a relative one is accepted and made absolute.
  ScopedEnv set{"XDG_DATA_HOME", "relative/data"};
  EXPECT_EQ(windows_directory(), home + "/.local/share");
}

TEST_F(SpecialDirs, OverridesAreTakenAsGivenAndNotCreated) {
  ScopedEnv windows{"SETUP_WINDOWS_DIR", "/nowhere/windows"};
  ScopedEnv system{"SETUP_SYSTEM_DIR", "/nowhere/system"};
  ScopedEnv programs{"SETUP_PROGRAMS_DIR", "/nowhere/programs"};
  EXPECT_EQ(windows_directory(), "/nowhere/windows");
  EXPECT_EQ(system_directory(), "/nowhere/system");
  EXPECT_EQ(programs_directory(), "/nowhere/programs");
  EXPECT_FALSE(fs::exists(home));
}

// A relative override is taken against the current folder when it is read,
// so the log and the script never name a path relative to where setup ran.
TEST_F(SpecialDirs, RelativeOverridesAreMadeAbsolute) {
  fs::create_directories(temp.file("work"));
  // The current folder belongs to the whole process, so it is put back at the end. The checks in
  // between use EXPECT and not ASSERT, because a failed ASSERT would return before the restore.
  const fs::path saved = fs::current_path();
  fs::current_path(temp.file("work"));
  ScopedEnv windows{"SETUP_WINDOWS_DIR", "windows"};
  // The path is tidied without looking at the disk, as lib does not exist: "./lib/../system/"
  // becomes work + "/system/", and its final slash is kept.
  ScopedEnv system{"SETUP_SYSTEM_DIR", "./lib/../system/"};
  ScopedEnv programs{"SETUP_PROGRAMS_DIR", "../programs"};
  // Read back from the system and not taken from temp.file, since the two can differ when the
  // temporary folder is reached through a symbolic link.
  const std::string work = fs::current_path().string();
  EXPECT_EQ(windows_directory(), work + "/windows");
  EXPECT_EQ(system_directory(), work + "/system/");
  EXPECT_EQ(programs_directory(), fs::path(work).parent_path().string() + "/programs");
  fs::current_path(saved);
}

TEST_F(SpecialDirs, WithoutAHomeFolderThereIsNone) {
  ScopedEnv no_home{"HOME", nullptr};
  EXPECT_EQ(windows_directory(), "");
  EXPECT_EQ(system_directory(), "");
  EXPECT_EQ(programs_directory(), "");
  SETUP_TYPE setup;
  EXPECT_EQ(setup.folders.windows_dir, "");
  EXPECT_EQ(setup.folders.system_dir, "");
}

TEST_F(SpecialDirs, SetupObjectKeepsTheFoldersWithASeparator) {
  ScopedEnv windows{"SETUP_WINDOWS_DIR", "/srv/windows"};
  ScopedEnv system{"SETUP_SYSTEM_DIR", "/srv/system/"};
  SETUP_TYPE setup;
  EXPECT_EQ(setup.folders.windows_dir, "/srv/windows/");
  EXPECT_EQ(setup.folders.system_dir, "/srv/system/");
  EXPECT_FALSE(setup.folders.windows_default);
  EXPECT_FALSE(setup.folders.system_default);
  EXPECT_EQ(setup.install.cur_file(), -1);
  EXPECT_EQ(setup.config.files.size(), 0u);
  EXPECT_FALSE(setup.log.is_open());
}

// setup_handler was built while the test program started; the scratch home
// of test_home.cpp must already have been in place.
TEST(SetupHandler, WasBuiltAwayFromTheRealHome) {
  ASSERT_NE(setup_handler.folders.windows_dir, "");
  EXPECT_NE(setup_handler.folders.windows_dir.find("setup-tests-home-"), std::string::npos)
      << setup_handler.folders.windows_dir;
}

// ---- Copy and run bit ------------------------------------------------------

TEST(FileCopy, ReplacesTheDestinationAndTakesTheSourceBits) {
  TempDir temp;
  const std::string source = temp.file("source"), destination = temp.file("destination");
#ifdef _WIN32
  GTEST_SKIP() << "a Windows file has no permission bits to take";
#endif
  write_whole_file(source, "new content");
  fs::permissions(source, fs::perms(0751));
  write_whole_file(destination, "older and longer content");
  fs::permissions(destination, fs::perms(0600));
  ASSERT_TRUE(copy_file_keeping_mode(source.c_str(), destination.c_str()));
  EXPECT_EQ(read_whole_file(destination), "new content");
  EXPECT_EQ(fs::status(destination).permissions(), fs::perms(0751));
}

// The copy takes the place of a link at the destination; a destination that
// is a folder stays one.
TEST(FileCopy, ReplacesALinkAndLeavesNoTemporaryOnFailure) {
  TempDir temp;
  const std::string source = temp.file("source"), outside = temp.file("outside");
  write_whole_file(source, "new");
  write_whole_file(outside, "outside");
  fs::create_directories(temp.file("to"));
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  fs::create_symlink(outside, temp.file("to/link"));
  ASSERT_TRUE(copy_file_keeping_mode(source.c_str(), temp.file("to/link").c_str()));
  EXPECT_FALSE(fs::is_symlink(temp.file("to/link")));
  EXPECT_EQ(read_whole_file(temp.file("to/link")), "new");
  EXPECT_EQ(read_whole_file(outside), "outside");

  fs::create_directories(temp.file("to/folder"));
  EXPECT_FALSE(copy_file_keeping_mode(source.c_str(), temp.file("to/folder").c_str()));
  EXPECT_TRUE(fs::is_directory(temp.file("to/folder")));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.file("to")), fs::directory_iterator()), 2);
}

TEST(FileCopy, WriteReplacingPutsTheTextInPlaceOfALink) {
  TempDir temp;
  const std::string outside = temp.file("outside");
  write_whole_file(outside, "outside");
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  fs::create_symlink(outside, temp.file("link"));
  ASSERT_TRUE(write_file_replacing(temp.file("link").c_str(), "text\n"));
  EXPECT_FALSE(fs::is_symlink(temp.file("link")));
  EXPECT_EQ(read_whole_file(temp.file("link")), "text\n");
  EXPECT_EQ(read_whole_file(outside), "outside");
  EXPECT_FALSE(write_file_replacing(temp.file("no/file").c_str(), "text"));
}

TEST(FileCopy, FailsWithoutASourceOrADestinationFolder) {
  TempDir temp;
  write_whole_file(temp.file("source"), "x");
  EXPECT_FALSE(copy_file_keeping_mode(temp.file("missing").c_str(), temp.file("d").c_str()));
  EXPECT_FALSE(copy_file_keeping_mode(temp.file("source").c_str(), temp.file("no/d").c_str()));
  // The copy from the missing source must not leave an empty destination behind.
  EXPECT_FALSE(fs::exists(temp.file("d")));
}

TEST(FileMode, EveryReaderMayRun) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows file runs by its name's extension, it has no bits for it";
#endif
  TempDir temp;
  const std::string file = temp.file("script");
  for (auto [before, after] : {std::pair{0644, 0755}, {0600, 0700}, {0640, 0750}, {0755, 0755}}) {
    write_whole_file(file, "");
    fs::permissions(file, fs::perms(before));
    ASSERT_TRUE(make_executable(file.c_str()));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(after)) << std::oct << before;
  }
  EXPECT_FALSE(make_executable(temp.file("missing").c_str()));
}

}  // namespace
