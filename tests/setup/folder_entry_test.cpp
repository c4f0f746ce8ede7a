// A "file" line that names a folder: what is there already, the limit of
// lines, the room, a tree that cannot be listed, the package check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lib/generr.h"
#include "setup/engine/setup_errors.h"
#include "setup/wizard/package_check.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/symbolic_links.h"
#include "tests/support/run_program.h"
#include "tests/support/sparse_file.h"

namespace fs = std::filesystem;

namespace {

// A tree with files at two depths and a folder with nothing in it.
class FolderEntryTest : public SetupTest {
 public:
  std::string log_file() const { return windows + "/UnInstal/Star Chart.log"; }
  lines logged() { return logged_after_opening(log_file()); }

  void SetUp() override {
    SetupTest::SetUp();
    source_file("data/stars.txt", "Sirius");
    source_file("data/maps/north.map", "Polaris");
    source_file("data/maps/south.map", "Crux");
    fs::create_directories(source + "/data/empty");
    source_file("readme.txt", "Read me.");
  }
};

// What was there before stays unlogged: a folder, a file of the same size;
// a file of another size is asked about, as for any line.
TEST_F(FolderEntryTest, WhatIsAlreadyThereIsTreatedAsForAnyFile) {
  configure({"file = data"});
  fs::create_directories(install + "data/maps");
  write_whole_file(install + "data/maps/north.map", "Vega...");  // the size of "Polaris"
  write_whole_file(install + "data/stars.txt", "another");
  ScriptedFrontend user;
  user.answer = overwrite_answer::skip;
  install_result result = run_install(*setup, user);
  ASSERT_EQ(result.outcome, install_outcome::complete) << result.detail;
  EXPECT_EQ(user.questions, lines{install + "data/stars.txt"});
  EXPECT_EQ(read_whole_file(install + "data/maps/north.map"), "Vega...");
  EXPECT_EQ(read_whole_file(install + "data/stars.txt"), "another");
  EXPECT_EQ(logged(), (lines{"MkFile=" + install + "uninstal.sh", "MkDir=" + install + "data/empty",
                             "MkFile=" + install + "data/maps/south.map"}));
}

// The limit of file lines stays; a tree of more files than that is one of
// them.
TEST_F(FolderEntryTest, ATreeCountsAsOneLineOfTheLimit) {
  lines config;
  for (int i = 0; i < MAX_SETUP_FILES - 1; ++i) config.push_back("file = readme.txt");
  for (int i = 0; i < MAX_SETUP_FILES + 20; ++i)
    source_file("many/f" + std::to_string(i) + ".txt", std::to_string(i));
  config.push_back("file = many\\");
  configure(config);
  ScriptedFrontend user;
  ASSERT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
  EXPECT_EQ(read_whole_file(install + "many/f119.txt"), "119");
  EXPECT_EQ(user.positions.back(), "File 220 of 220 (100% Complete)");

  config.push_back("file = readme.txt");
  error_code = 0;
  EXPECT_FALSE(load(config));
  EXPECT_EQ(error_code, ERR_MAX_INDEX);
}

// The files of a tree are summed for the room of their file system, across
// its folders (sparse files, which take no room themselves).
TEST_F(FolderEntryTest, TheRoomCountsEveryFileOfTheTree) {
  configure({"file = big"});
  std::error_code error;
  for (const char* name : {"big/a/one.bin", "big/b/two.bin"}) {
    source_file(name, "");
    make_sized_file(source + "/" + name, std::uintmax_t{1} << 41, error);
    if (error) GTEST_SKIP() << "no sparse file of 2 TB here: " << error.message();
  }
  ScriptedFrontend user;
  install_result result = run_install(*setup, user);
  EXPECT_EQ(result.outcome, install_outcome::setup_failed);
  EXPECT_EQ(result.error, SETUP_ERR_NO_SPACE);
  EXPECT_EQ(result.reason.rfind(install + "big/", 0), 0u) << result.reason;
  EXPECT_NE(result.reason.find(": 4294967296 KB needed, "), std::string::npos) << result.reason;
  EXPECT_TRUE(user.positions.empty());
  EXPECT_FALSE(fs::exists(apps));
}

// The room is looked up once per file system, however many folders a fresh
// install puts files into: a tree's and those of file lines of their own.
TEST_F(FolderEntryTest, TheRoomIsLookedUpOncePerFileSystem) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace here";
  configure({"file = readme.txt", "file = data", "file = more\\a\\one.txt",
             "file = more\\b\\two.txt"});
  source_file("more/a/one.txt", "1");
  source_file("more/b/two.txt", "2");
  const std::string trace = temp.file("trace");
  // LeakSanitizer cannot run under ptrace: in a sanitizer build it would
  // end the traced setup with a failure of its own.
  const program_run result =
      run_program("strace", "-f -e trace=statfs -E ASAN_OPTIONS=detect_leaks=0 -o " + shell_word(trace) +
                                " " + shell_word(SETUP_CLI_PROGRAM) + " --unattended --no-shortcut");
  ASSERT_EQ(result.exit_status, 0) << result.err;
  ASSERT_TRUE(fs::exists(install + "more/b/two.txt"));
  lines looks;
  for (const std::string& line : file_lines(trace))
    if (line.find("statfs(") != std::string::npos) looks.push_back(line);
  EXPECT_EQ(looks.size(), 1u) << testing::PrintToString(looks);
}

// A folder of the tree that cannot be listed fails the install at that
// folder, before it is made.
TEST_F(FolderEntryTest, ALoopOfLinksFailsAtItsFolder) {
  SKIP_WITHOUT_SYMBOLIC_LINKS();
  fs::create_directory_symlink("..", source + "/data/maps/again");
  configure({"file = data"});
  ScriptedFrontend user;
  install_result result = run_install(*setup, user);
  EXPECT_EQ(result.outcome, install_outcome::file_failed);
  EXPECT_EQ(result.error, SETUP_ERR_COPY);
}

// The package check takes a folder line, and still refuses a line that
// names nothing.
TEST(FolderEntryPackage, AFolderLineIsTakenAndAMissingOneRefused) {
  TempDir temp;
  const std::string package = temp.file("package");
  fs::create_directories(package + "/data/maps");
  write_whole_file(package + "/data/maps/north.map", "Polaris");
  write_whole_file(package + "/setup.ini", "installpath = ~/Chart\nfile = data\\\nfile = maps\n");
  EXPECT_EQ(check_package_folder(package).problems,
            lines{"file = maps: " + package + "/maps is not there"});
}

}  // namespace
