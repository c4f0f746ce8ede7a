#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "lib/generr.h"
#include "setup/engine/setup_errors.h"
#include "setup/engine/shortcut.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/checker_program.h"
#include "tests/support/desktop_entry_reader.h"

namespace fs = std::filesystem;

namespace {

class ShortcutTest : public SetupTest {
 protected:
  // desktop-file-validate finds nothing wrong with the entry.
  void expect_valid(const std::string& file) {
    // The validator runs only when checker_present agrees, so callers also compare the keys they
    // care about themselves.
    if (checker_present(DESKTOP_FILE_VALIDATE, "desktop-file-validate")) {
      EXPECT_EQ(desktop_entry_errors(DESKTOP_FILE_VALIDATE, file), "");
    }
  }
};

// ---- The folder of the shortcut --------------------------------------------

struct folder_case {
  const char* name;
  const char* folder;  // below the Programs folder
  lines made;          // folders created, below the Programs folder
  const char* link;    // below the Programs folder, without the system's suffix
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const folder_case& c, std::ostream* out) { *out << c.name; }

class ShortcutFolder : public ShortcutTest, public testing::WithParamInterface<folder_case> {};

TEST_P(ShortcutFolder, IsCreatedAndLoggedBeforeTheLink) {
  configure({"exename = chart.exe"});
  std::string log = open_log();
  const std::string base = programs + "/";
  ASSERT_TRUE(setup->shortcut.create_shortcut((base + GetParam().folder).c_str()));
  lines expected;
  for (const std::string& folder : GetParam().made) expected.push_back("MkDir=" + base + folder);
  const std::string link = base + GetParam().link + SHORTCUT_SUFFIX;
  expected.push_back("MkFile=" + link);
  EXPECT_EQ(logged_after_opening(log), expected);
  EXPECT_TRUE(fs::is_regular_file(link));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortcutFolder,
    testing::Values(
        folder_case{"NamedAfterTheTitle", "Star Chart", {"Star Chart"}, "Star Chart/Star Chart"},
        folder_case{"TheProgramsFolderItself", "", {}, "Star Chart"},
        folder_case{"TwoLevelsDown", "Tools/Chart", {"Tools", "Tools/Chart"}, "Tools/Chart/Star Chart"},
        folder_case{"EndingInASeparator", "Chart/", {"Chart"}, "Chart/Star Chart"}),
    case_name());

// ---- The desktop entry -----------------------------------------------------

// Install paths that a launcher would take apart unless the entry quotes and
// escapes them.
class ShortcutTarget : public ShortcutTest, public testing::WithParamInterface<const char*> {};

TEST_P(ShortcutTarget, ExecGivesBackTheExactProgramAndTheEntryIsValid) {
  configure({"exename = chart.exe"});
  install = temp.file(GetParam()) + "/";
  setup->config.set_install_path(install.c_str());
  ASSERT_TRUE(setup->shortcut.create_shortcut(programs.c_str()));
  const std::string link = programs + "/Star Chart.desktop";
  auto keys = entry_keys(link);
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Star Chart");
  EXPECT_EQ(keys["Comment"], "Star Chart");
  EXPECT_EQ(exec_words(keys["Exec"]), lines{install + "chart.exe"});
  EXPECT_EQ(keys["Path"], install);
  expect_valid(link);
}

// No name generator is passed, so these cases are numbered from 0; the paths hold characters that
// a test name may not contain.
INSTANTIATE_TEST_SUITE_P(Paths, ShortcutTarget,
                         testing::Values("Star Chart", "Bob's \"Chart\" $HOME",
                                         "100% `tick` back\\slash", "  leading blanks",
                                         "tab\there; #hash & <more> | (x) *?~"));

TEST_F(ShortcutTest, WithoutAProgramTheEntryOpensTheInstallFolder) {
  install = temp.file("Star $Chart") + "/";
  configure({});
  ASSERT_TRUE(setup->shortcut.create_shortcut(programs.c_str()));
  const std::string link = programs + "/Star Chart.desktop";
  auto keys = entry_keys(link);
  EXPECT_EQ(exec_words(keys["Exec"]), (lines{"xdg-open", install}));
  EXPECT_EQ(keys["Path"], install);
  expect_valid(link);
}

TEST_F(ShortcutTest, TheDescriptionIsTheComment) {
  configure({"exename = chart", "desc = Draws star charts; and maps"});
  ASSERT_TRUE(setup->shortcut.create_shortcut(programs.c_str()));
  const std::string link = programs + "/Star Chart.desktop";
  EXPECT_EQ(entry_keys(link)["Comment"], "Draws star charts");
  EXPECT_EQ(entry_keys(link)["Name"], "Star Chart");
  expect_valid(link);
  // An empty description says nothing either: the title stands in.
  configure({"exename = chart", "desc ="});
  ASSERT_TRUE(setup->shortcut.create_shortcut(programs.c_str()));
  EXPECT_EQ(entry_keys(link)["Comment"], "Star Chart");
}

TEST_F(ShortcutTest, LeadingBlanksOfAValueSurviveAReader) {
  configure({"exename = chart"});
  setup->config.set_install_path("  relative");
  ASSERT_TRUE(setup->shortcut.create_shortcut(programs.c_str()));
  auto keys = entry_keys(programs + "/Star Chart.desktop");
  EXPECT_EQ(keys["Path"], "  relative/");
  EXPECT_EQ(exec_words(keys["Exec"]), lines{"  relative/chart"});
}

TEST_F(ShortcutTest, TitleWithSpecialCharactersStaysValid) {
  ASSERT_TRUE(load({"apptitle = Chart \\ Tool", "installpath = " + install, "exename = c"}));
  ASSERT_TRUE(setup->shortcut.create_shortcut(programs.c_str()));
  const std::string link = programs + "/Chart \\ Tool.desktop";
  EXPECT_EQ(entry_keys(link)["Name"], "Chart \\ Tool");
  expect_valid(link);
}

// ---- Failures --------------------------------------------------------------

TEST_F(ShortcutTest, FolderThatCannotBeMadeFailsWith907) {
  configure({});
  write_whole_file(programs + "/Tools", "in the way");
  error_code = 0;
  EXPECT_FALSE(setup->shortcut.create_shortcut((programs + "/Tools/Chart").c_str()));
  EXPECT_EQ(error_code, SETUP_ERR_MAKE_DIR);
  error_code = 0;
  EXPECT_FALSE(setup->shortcut.create_shortcut(""));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

TEST_F(ShortcutTest, LinkThatCannotBeWrittenFailsWith906AndIsNotLogged) {
  configure({});
  std::string log = open_log();
  const std::string link = programs + "/Star Chart" + SHORTCUT_SUFFIX;
  fs::create_directories(link);
  error_code = 0;
  EXPECT_FALSE(setup->shortcut.create_shortcut(programs.c_str()));
  EXPECT_EQ(error_code, SETUP_ERR_SHORTCUT);
  EXPECT_EQ(logged_after_opening(log), lines{});
  EXPECT_TRUE(fs::is_directory(link));
}

}  // namespace
