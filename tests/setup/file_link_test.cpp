// A file of the package's temporary folder installed by a second name: the
// link itself (put in place as a copy is, refused where a copy would be
// wrong), and the install that takes it only for the package's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/mount.h>

#include "platform/filecopy.h"
#include "setup/engine/install.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

ino_t inode_of(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class FileLink : public testing::Test {
 public:
  TempDir temp;
  const std::string source = temp.file("unpacked.txt");
  const std::string destination = temp.file("installed.txt");

  void SetUp() override {
    write_whole_file(source, "the package's");
    fs::permissions(source, fs::perms(0750));
  }
};

TEST_F(FileLink, GivesTheFileASecondNameWithItsBits) {
  for (on_taken_name taken : {on_taken_name::replace, on_taken_name::fail}) {
    SetUp();
    fs::remove(destination);
    ASSERT_TRUE(link_file_in_place(source.c_str(), destination.c_str(), taken)) << std::strerror(errno);
    EXPECT_EQ(inode_of(destination), inode_of(source));
    EXPECT_EQ(fs::status(destination).permissions(), fs::perms(0750));
    // The installed name stays when the first one goes.
    fs::remove(source);
    EXPECT_EQ(read_whole_file(destination), "the package's");
  }
}

TEST_F(FileLink, ATakenNameIsReplacedOrLeft) {
  write_whole_file(destination, "another version");
  ASSERT_FALSE(link_file_in_place(source.c_str(), destination.c_str(), on_taken_name::fail));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(read_whole_file(destination), "another version");
  ASSERT_TRUE(link_file_in_place(source.c_str(), destination.c_str(), on_taken_name::replace));
  EXPECT_EQ(read_whole_file(destination), "the package's");
  // Nothing but the two names is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 2);
}

// Naming is asked once, before the name is taken; its no leaves nothing.
TEST_F(FileLink, AsksNamingFirst) {
  for (on_taken_name taken : {on_taken_name::replace, on_taken_name::fail}) {
    for (bool answer : {true, false}) {
      fs::remove(destination);
      int asked = 0;
      const bool linked = link_file_in_place(source.c_str(), destination.c_str(), taken, [&] {
        ++asked;
        EXPECT_FALSE(fs::exists(destination));
        return answer;
      });
      EXPECT_EQ(linked, answer);
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(fs::exists(destination), answer);
      EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()),
                answer ? 2 : 1);
    }
  }
}

TEST_F(FileLink, RefusesAFileWithAnotherNameOrNoFile) {
  fs::create_hard_link(source, temp.file("second name"));
  EXPECT_FALSE(link_file_in_place(source.c_str(), destination.c_str(), on_taken_name::replace));
  EXPECT_EQ(errno, EMLINK);
  fs::create_directory(temp.file("folder"));
  EXPECT_FALSE(link_file_in_place(temp.file("folder").c_str(), destination.c_str(), on_taken_name::replace));
  EXPECT_FALSE(link_file_in_place(temp.file("missing").c_str(), destination.c_str(), on_taken_name::replace));
  EXPECT_FALSE(fs::exists(destination));
}

TEST_F(FileLink, RefusesAnotherFileSystem) {
  const std::string other = temp.file("other");
  fs::create_directory(other);
  if (::mount("tmpfs", other.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "no tmpfs could be mounted: " << std::strerror(errno);
  const std::string there = other + "/installed.txt";
  for (on_taken_name taken : {on_taken_name::replace, on_taken_name::fail}) {
    bool asked = false;
    EXPECT_FALSE(link_file_in_place(source.c_str(), there.c_str(), taken, [&] { return asked = true; }));
    EXPECT_EQ(errno, EXDEV);
    EXPECT_FALSE(asked) << "naming asked before the other file system was told";
  }
  EXPECT_TRUE(fs::is_empty(other));
  ::umount(other.c_str());
}

// The install links the files of the package's temporary folder, copies
// everything else, and a file named twice gets a copy the second time.
class PackageInstall : public SetupTest {};

TEST_F(PackageInstall, LinksOnlyThePackagesOwnFilesOnce) {
  source_file("chart.txt", "a chart");
  source_file("readme.txt", "read me");
  configure({"file = chart.txt", "file = readme.txt", "file = chart.txt,win_path"});
  for (bool from_package : {false, true}) {
    ScopedEnv temporary("SETUP_PACKAGE_TEMP_DIR", from_package ? source.c_str() : nullptr);
    fs::remove_all(install);
    fs::remove_all(windows);
    fs::create_directories(windows);
    ScriptedFrontend user;
    ASSERT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
    EXPECT_EQ(inode_of(install + "chart.txt") == inode_of(source + "/chart.txt"), from_package);
    EXPECT_EQ(inode_of(install + "readme.txt") == inode_of(source + "/readme.txt"), from_package);
    EXPECT_NE(inode_of(windows + "/chart.txt"), inode_of(source + "/chart.txt"));
    EXPECT_EQ(read_whole_file(windows + "/chart.txt"), "a chart");
    // Each file logged once, linked or copied.
    const lines log = file_lines(windows + "/UnInstal/Star Chart.log");
    for (const std::string& made : {install + "chart.txt", install + "readme.txt", windows + "/chart.txt"})
      EXPECT_EQ(std::count(log.begin(), log.end(), "MkFile=" + made), 1) << made;
  }
}

}  // namespace
