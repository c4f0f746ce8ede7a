// A run killed while it copied a file leaves the copy's temporary beside
// the destination where the system has no unnamed files (Windows always):
// the uninstall removes such temporaries with the file they were for and
// from the folders the setup made, and nothing else.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/unnamed_file.h"
#include "setup/engine/uninstall.h"
#include "setup/engine/uninstall_log.h"
#include "tests/support/temp_dir.h"

namespace {

// A suffix of the form the system's temporaries carry.
#ifdef _WIN32
constexpr char SUFFIX[] = "1a2b3c4d";
#else
constexpr char SUFFIX[] = "Ab3dE9";
#endif

TEST(TemporaryNames, AreTheTargetsNameAfterADotAndTheSystemsSuffix) {
  const std::string ours = std::string(".readme.txt.") + SUFFIX;
  EXPECT_TRUE(is_temporary_beside(ours, "readme.txt"));
  EXPECT_TRUE(is_temporary_name(ours));
  struct {
    const char* name;
    const char* why;
  } const others[] = {
      {"readme.txt", "the target itself"},
      {".readme.txt.", "no suffix"},
      {".readme.txt.1a2b", "a suffix too short"},
      {".readme.txt.1a2b3c4d5e6f", "a suffix too long"},
      {"readme.txt.1a2b3c4d", "no leading dot"},
      {".readme.txt.1a-b3c4d", "a character no suffix has"},
  };
  for (const auto& other : others) {
    EXPECT_FALSE(is_temporary_beside(other.name, "readme.txt")) << other.why;
    EXPECT_FALSE(is_temporary_name(other.name)) << other.why;
  }
  EXPECT_FALSE(is_temporary_beside(ours, "chart.txt")) << "another target's";
}

struct temporaries_case {
  const char* name;
  std::vector<std::string> left;   // entries in the install folder besides readme.txt
  std::set<std::string> staying;   // what stays of them
  bool folder_stays;
};

class UninstallTemporaries : public testing::TestWithParam<temporaries_case> {};

TEST_P(UninstallTemporaries, GoWithTheFilesAndFoldersTheyWereFor) {
  const temporaries_case& c = GetParam();
  TempDir temp;
  const std::string folder = temp.file("Star Chart");
  std::filesystem::create_directory(folder);
  write_whole_file(folder + "/readme.txt", "Star Chart\n");
  for (const std::string& name : c.left) write_whole_file(folder + "/" + name, "cut");
  uninstall_log log;
  log.title = "Star Chart";
  log.entries = {{true, folder}, {false, folder + "/readme.txt"}};

  const uninstall_report report = uninstall(log, temp.file("Star Chart.log"), temp.path().string());

  EXPECT_EQ(std::filesystem::exists(folder), c.folder_stays);
  std::set<std::string> stayed;
  if (c.folder_stays) stayed = temp.names("Star Chart");
  EXPECT_EQ(stayed, c.staying);
  EXPECT_EQ(uninstall_exit_status(report), c.folder_stays ? UNINSTALL_FAILED : UNINSTALL_DONE);
}

INSTANTIATE_TEST_SUITE_P(
    Left, UninstallTemporaries,
    testing::Values(
        temporaries_case{"BesideTheFile", {std::string(".readme.txt.") + SUFFIX}, {}, false},
        // The file it was for never made it into the log.
        temporaries_case{"OfAnUnloggedFileInTheSetupsFolder", {std::string(".chart.txt.") + SUFFIX}, {}, false},
        temporaries_case{"BesideTheUsersOwnFile",
                         {std::string(".readme.txt.") + SUFFIX, "notes.txt"},
                         {"notes.txt"},
                         true},
        temporaries_case{"NoneButALookAlike", {".readme.txt.1a2b"}, {".readme.txt.1a2b"}, true}),
    [](const testing::TestParamInfo<temporaries_case>& info) { return std::string(info.param.name); });

}  // namespace
