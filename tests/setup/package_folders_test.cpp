#include "setup/engine/package_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/symbolic_links.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A setup started by a package: the user's folder, the package's temporary
// folder (with a sibling whose name begins alike), a home folder, and the
// current folder elsewhere, where the package's setup runs.
class PackageFolders : public testing::Test {
 public:
  TempDir temp;
  const std::string start = temp.file("start");
  const std::string temporary = temp.file("tmp/.chart.abc");
  const std::string sibling = temp.file("tmp/.chart.abcd");
  const std::string home = temp.file("home");
  const std::string current = temp.file("current");
  ScopedEnv start_env{"SETUP_START_DIR", start.c_str()};
  ScopedEnv temporary_env{"SETUP_PACKAGE_TEMP_DIR", (temporary + "/").c_str()};
  ScopedEnv home_env{"HOME", home.c_str()};
  fs::path saved_folder = fs::current_path();

  void SetUp() override {
    for (const std::string& folder : {start, temporary, sibling, home, current})
      fs::create_directories(folder);
    fs::create_directories(start + "/Apps/Chart");
    fs::create_directories(temporary + "/chart");
    // A link in the user's folder that leads into the temporary folder.
    SKIP_WITHOUT_SYMBOLIC_LINKS();
    fs::create_directory_symlink(temporary, start + "/into-temporary");
    fs::current_path(current);
  }
  void TearDown() override { fs::current_path(saved_folder); }
};

TEST_F(PackageFolders, RelativeFoldersAreTakenInTheStartFolder) {
  EXPECT_EQ(start_folder(), start);
  EXPECT_EQ(absolute_from_start("Apps/Chart"), start + "/Apps/Chart");
  EXPECT_EQ(absolute_from_start("Apps/../Other"), start + "/Other");
  EXPECT_EQ(absolute_from_start("/opt/Chart"), "/opt/Chart");
}

TEST_F(PackageFolders, WithoutAnAbsoluteStartFolderTheCurrentOne) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/start"}) {
    ScopedEnv unset("SETUP_START_DIR", value);
    EXPECT_EQ(start_folder(), current) << (value ? value : "unset");
    EXPECT_EQ(absolute_from_start("Apps"), current + "/Apps");
  }
}

TEST_F(PackageFolders, FoldersInsideTheTemporaryFolder) {
  EXPECT_EQ(package_temporary_folder(), temporary);
  const struct {
    const char* name;
    std::string folder;
    bool inside;
  } cases[] = {
      {"TheFolderItself", temporary, true},
      {"WithItsSeparator", temporary + "/", true},
      {"BelowIt", temporary + "/chart/Star Chart", true},
      {"ClimbingBackIn", sibling + "/../.chart.abc/x", true},
      {"ThroughALink", start + "/into-temporary/Star Chart", true},
      {"ASiblingWhoseNameBeginsAlike", sibling + "/Star Chart", false},
      {"ClimbingOut", temporary + "/../elsewhere", false},
      {"TheUsersFolder", start + "/Apps/Chart", false},
  };
  for (const auto& c : cases) EXPECT_EQ(inside_package_temporary(c.folder), c.inside) << c.name;
}

TEST_F(PackageFolders, WithoutAPackageNothingIsInsideATemporaryFolder) {
  ScopedEnv unset("SETUP_PACKAGE_TEMP_DIR", nullptr);
  EXPECT_EQ(package_temporary_folder(), "");
  EXPECT_FALSE(inside_package_temporary(temporary + "/chart"));
}

TEST_F(PackageFolders, BrowseStartsInTheNearestExistingPartOrTheHomeFolder) {
  const struct {
    const char* name;
    std::string shown;
    std::string start_in;
  } cases[] = {
      {"AFolderThatIsThere", start + "/Apps/Chart", start + "/Apps/Chart"},
      {"ItsSeparator", start + "/Apps/Chart/", start + "/Apps/Chart"},
      {"AFolderNotYetThere", start + "/Apps/Chart/New/Deeper", start + "/Apps/Chart"},
      {"RelativeToTheStartFolder", "Apps/New", start + "/Apps"},
      {"BelowTheHomeFolder", "~/Star Chart", home},
      {"Empty", "", home},
      {"InsideTheTemporaryFolder", temporary + "/chart", home},
      {"ThroughALinkIntoIt", "into-temporary/chart", home},
  };
  for (const auto& c : cases) EXPECT_EQ(browse_start_folder(c.shown), c.start_in) << c.name;
}

}  // namespace
