#include "setup/wizard/wizard_choices.h"
#include "setup/wizard/install_progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/setup/setup_fixture.h"
#include "tests/support/case_name.h"

namespace fs = std::filesystem;

namespace {

// ---- The install folder ----------------------------------------------------

class StoredInstallPath : public SetupTest {};

// What ends the directory page becomes an absolute folder with its
// separator; an empty box keeps the folder the page showed.
TEST_F(StoredInstallPath, IsAbsoluteAndEndsInASeparator) {
  configure({});
  const struct {
    const char* name;
    std::string typed;
    std::string stored;
  } cases[] = {
      {"Absolute", "/opt/Chart", "/opt/Chart/"},
      {"AbsoluteWithItsSeparator", "/opt/Chart/", "/opt/Chart/"},
      {"Relative", "Typed/Here", source + "/Typed/Here/"},
      {"Climbing", "Typed/../Other", source + "/Other/"},
      {"EmptyKeepsTheShownFolder", "", install},
  };
  for (const auto& c : cases) {
    setup->config.set_install_path(install.c_str());
    store_install_path(setup->config, c.typed);
    EXPECT_EQ(setup->config.get_install_path(), c.stored) << c.name;
  }
}

TEST_F(StoredInstallPath, EmptyWithoutAConfiguredFolderKeepsTheHomeFolder) {
  ASSERT_TRUE(load({"apptitle = Star Chart"}));
  store_install_path(setup->config, "");
  EXPECT_EQ(setup->config.get_install_path(), home + "/");
}

class BrowsedInstallPath : public SetupTest {};

// Browse puts the configured base path below the chosen folder; without a
// base path the chosen folder is taken, never a folder named "none".
TEST_F(BrowsedInstallPath, AddsTheBasePathBelowTheChosenFolder) {
  configure({"basepath = Star Chart"});
  EXPECT_EQ(browsed_install_path(setup->config, "/opt"), "/opt/Star Chart/");
  EXPECT_EQ(browsed_install_path(setup->config, "/opt/"), "/opt/Star Chart/");

  configure({});
  EXPECT_STREQ(setup->config.get_base_path(), "none");
  EXPECT_EQ(browsed_install_path(setup->config, "/opt"), "/opt/");
}

// ---- The shortcut folder ---------------------------------------------------

struct browse_case {
  const char* name;
  const char* chosen;
  std::optional<std::string> relative;
};

class BrowsedShortcutFolder : public testing::TestWithParam<browse_case> {};

TEST_P(BrowsedShortcutFolder, IsTheChosenFolderRelativeToThePrograms) {
  EXPECT_EQ(browsed_shortcut_folder("/home/ann/programs", GetParam().chosen), GetParam().relative);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, BrowsedShortcutFolder,
    testing::Values(browse_case{"OneLevel", "/home/ann/programs/Star Chart", "Star Chart"},
                    browse_case{"TwoLevels", "/home/ann/programs/Tools/Chart/", "Tools/Chart"},
                    browse_case{"TheProgramsFolderItself", "/home/ann/programs", ""},
                    browse_case{"TheProgramsFolderWithItsSeparator", "/home/ann/programs/", ""},
                    // A name that only starts like the Programs folder is outside it.
                    browse_case{"OnlyStartsLikeIt", "/home/ann/programs-old/Chart", std::nullopt},
                    browse_case{"Outside", "/tmp", std::nullopt},
                    browse_case{"NothingChosen", "", std::nullopt}),
    case_name());

TEST(BrowsedShortcutFolderWithoutPrograms, IsNothing) {
  EXPECT_EQ(browsed_shortcut_folder("", "/tmp"), std::nullopt);
}

class ShortcutBelowPrograms : public SetupTest {};

// The folder typed on the shortcut page is always below the Programs folder,
// a leading separator included; the empty text is the Programs folder itself.
TEST_F(ShortcutBelowPrograms, IsMadeInTheFolderBelowThePrograms) {
  configure({});
  const struct {
    const char* typed;
    std::string link;
  } cases[] = {
      {"Star Chart", programs + "/Star Chart/Star Chart.desktop"},
      {"/Chart", programs + "/Chart/Star Chart.desktop"},
      {"", programs + "/Star Chart.desktop"},
      {"Tools/./Old/../Chart/", programs + "/Tools/Chart/Star Chart.desktop"},
      // Climbing stays at the Programs folder, as an absolute folder does.
      {"../../escaped", programs + "/escaped/Star Chart.desktop"},
      {"..", programs + "/Star Chart.desktop"},
  };
  const std::string log = open_log();
  for (const auto& c : cases) {
    ASSERT_TRUE(create_shortcut_below(*setup, programs_folder(), c.typed)) << c.typed;
    EXPECT_TRUE(fs::is_regular_file(c.link)) << c.link;
  }
  setup->log.close_setup_log();
  EXPECT_FALSE(fs::exists(fs::path(programs).parent_path().parent_path() / "escaped"));
  // Every folder and link logged lies below the Programs folder, as the
  // uninstaller accepts them.
  const lines logged = logged_after_opening(log);
  EXPECT_FALSE(logged.empty());
  for (const std::string& line : logged) {
    EXPECT_EQ(line.find(".."), std::string::npos) << line;
    EXPECT_EQ(line.find("=" + programs + "/"), line.find('=')) << line;
  }
  EXPECT_EQ(default_shortcut_folder(setup->config), "Star Chart");
}

TEST_F(ShortcutBelowPrograms, DefaultFolderIsTheTitleAsAFileName) {
  ASSERT_TRUE(load({"apptitle = AC/DC"}));
  EXPECT_EQ(default_shortcut_folder(setup->config), "AC_DC");
  ASSERT_TRUE(load({"apptitle = .."}));
  EXPECT_EQ(default_shortcut_folder(setup->config), "Unknown");
}

TEST_F(ShortcutBelowPrograms, ProgramsFolderEndsInASeparator) {
  EXPECT_EQ(programs_folder(), programs + "/");
}

// ---- The run's result ------------------------------------------------------

TEST(InstallFailed, OnlyForTheFatalOutcomes) {
  const struct {
    install_outcome outcome;
    bool failed;
  } cases[] = {
      {install_outcome::complete, false},     {install_outcome::cancelled, false},
      {install_outcome::aborted, false},      {install_outcome::setup_failed, true},
      {install_outcome::file_failed, true},
  };
  for (const auto& c : cases) {
    install_result result;
    result.outcome = c.outcome;
    EXPECT_EQ(install_failed(result), c.failed) << static_cast<int>(c.outcome);
  }
}

}  // namespace

namespace {

struct progress_case {
  int files_before;
  long long done, in_all;
  int position;
};

// The install page's bar, in both window systems: whole files, then the
// bytes of the one being copied, a file of no bytes as done, and files past
// 2 GiB without overflow.
TEST(ProgressPosition, MovesWithinAFileByItsBytes) {
  const progress_case cases[] = {
      {0, 0, 100, 0},
      {0, 50, 100, PROGRESS_STEPS_PER_FILE / 2},
      {2, 100, 100, 3 * PROGRESS_STEPS_PER_FILE},
      {1, 0, 0, 2 * PROGRESS_STEPS_PER_FILE},
      {3, 3'000'000'000LL, 6'000'000'000LL, 3 * PROGRESS_STEPS_PER_FILE + PROGRESS_STEPS_PER_FILE / 2},
  };
  for (const progress_case& c : cases)
    EXPECT_EQ(progress_position(c.files_before, c.done, c.in_all), c.position)
        << c.files_before << " files, " << c.done << " of " << c.in_all;
  EXPECT_EQ(progress_range(4), 4 * PROGRESS_STEPS_PER_FILE);
}

}  // namespace
