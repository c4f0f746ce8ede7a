#include "platform/entry_removal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class EntryRemovalTest : public testing::Test {
 protected:
  TempDir temp;
  const fs::path apps = temp.path() / "apps";
  const fs::path outside = temp.path() / "outside";

  void SetUp() override {
    fs::create_directories(apps / "data");
    fs::create_directories(outside);
    write_whole_file((apps / "data" / "stars.txt").string(), "stars");
    write_whole_file((outside / "stars.txt").string(), "theirs");
  }
};

TEST_F(EntryRemovalTest, RemovesAFileThroughRealFolders) {
  removal result = remove_entry(temp.path().string(), {"apps", "data", "stars.txt"}, false);
  EXPECT_EQ(result.result, removal_result::removed);
  EXPECT_FALSE(fs::exists(apps / "data" / "stars.txt"));
  result = remove_entry(temp.path().string(), {"apps", "data", "stars.txt"}, false);
  EXPECT_EQ(result.result, removal_result::missing);
  result = remove_entry(temp.path().string(), {"apps", "gone", "stars.txt"}, false);
  EXPECT_EQ(result.result, removal_result::missing);
}

TEST_F(EntryRemovalTest, FolderGoesOnlyWhenEmpty) {
  removal result = remove_entry(temp.path().string(), {"apps", "data"}, true);
  EXPECT_EQ(result.result, removal_result::failed);
  EXPECT_EQ(result.error, ENOTEMPTY);
  EXPECT_TRUE(fs::exists(apps / "data" / "stars.txt"));
  fs::remove(apps / "data" / "stars.txt");
  EXPECT_EQ(remove_entry(temp.path().string(), {"apps", "data"}, true).result,
            removal_result::removed);
  EXPECT_FALSE(fs::exists(apps / "data"));
}

TEST_F(EntryRemovalTest, LinkOnTheWayIsNotEntered) {
  fs::remove_all(apps / "data");
  fs::create_directory_symlink(outside, apps / "data");
  removal result = remove_entry(temp.path().string(), {"apps", "data", "stars.txt"}, false);
  EXPECT_EQ(result.result, removal_result::not_entered);
  EXPECT_TRUE(fs::exists(outside / "stars.txt"));
}

TEST_F(EntryRemovalTest, FileOnTheWayIsNotEntered) {
  write_whole_file((apps / "chart").string(), "a file");
  EXPECT_EQ(remove_entry(temp.path().string(), {"apps", "chart", "stars.txt"}, false).result,
            removal_result::not_entered);
}

TEST_F(EntryRemovalTest, FolderNowALinkLosesTheLinkOnly) {
  fs::create_directory_symlink(outside, apps / "Star Chart");
  EXPECT_EQ(remove_entry(apps.string(), {"Star Chart"}, true).result, removal_result::removed);
  EXPECT_FALSE(fs::exists(fs::symlink_status(apps / "Star Chart")));
  EXPECT_TRUE(fs::exists(outside / "stars.txt"));
}

TEST_F(EntryRemovalTest, FileNowAFolderStays) {
  removal result = remove_entry(temp.path().string(), {"apps", "data"}, false);
  EXPECT_EQ(result.result, removal_result::failed);
  EXPECT_EQ(result.error, EISDIR);
  EXPECT_TRUE(fs::is_directory(apps / "data"));
}

TEST_F(EntryRemovalTest, BaseIsOpenedThroughItsLinks) {
  // The folders above the trusted one may be links, as a home folder often is.
  fs::create_directory_symlink(apps, temp.path() / "apps-link");
  EXPECT_EQ(remove_entry((temp.path() / "apps-link").string(), {"data", "stars.txt"}, false).result,
            removal_result::removed);
  EXPECT_FALSE(fs::exists(apps / "data" / "stars.txt"));
}

}  // namespace
