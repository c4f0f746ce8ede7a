#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <sys/resource.h>

#include "lib/generr.h"
#include "setup/engine/setup_errors.h"
#include "setup/engine/uninstall.h"
#include "setup/engine/uninstall_log.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/case_name.h"
#include "tests/support/folder_tree.h"

namespace fs = std::filesystem;

namespace {

class InstallTest : public SetupTest {
 public:
  std::string log_file() const { return windows + "/UnInstal/Star Chart.log"; }
  lines logged() { return logged_after_opening(log_file()); }
};

// ---- create_path -----------------------------------------------------------

TEST_F(InstallTest, CreatePathMakesAndLogsEachMissingFolderOutermostFirst) {
  open_log();
  ASSERT_TRUE(setup->install.create_path((apps + "/Chart/").c_str()));
  EXPECT_TRUE(fs::is_directory(apps + "/Chart"));
  EXPECT_EQ(logged_after_opening(windows + "/UnInstal/Unknown.log"),
            (lines{"MkDir=" + apps, "MkDir=" + apps + "/Chart"}));
}

TEST_F(InstallTest, CreatePathLeavesExistingFoldersAndTheRootAlone) {
  std::string log = open_log();
  EXPECT_TRUE(setup->install.create_path((source + "/").c_str()));
  EXPECT_TRUE(setup->install.create_path("/"));
  EXPECT_EQ(logged_after_opening(log), lines{});
}

TEST_F(InstallTest, CreatePathOfARelativePathWorksBelowTheCurrentFolder) {
  std::string log = open_log();
  ASSERT_TRUE(setup->install.create_path("rel//sub"));
  EXPECT_TRUE(fs::is_directory(source + "/rel/sub"));
  EXPECT_EQ(logged_after_opening(log), (lines{"MkDir=rel", "MkDir=rel//sub"}));
}

TEST_F(InstallTest, CreatePathFailures) {
  std::string log = open_log();
  error_code = 0;
  EXPECT_FALSE(setup->install.create_path(""));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
  error_code = 0;
  EXPECT_FALSE(setup->install.create_path(nullptr));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);

  // A file where a folder should be.
  fs::create_directories(apps);
  write_whole_file(apps + "/file", "");
  EXPECT_FALSE(setup->install.create_path((apps + "/file/deeper").c_str()));
  EXPECT_EQ(error_code, SETUP_ERR_MAKE_DIR);

  // A name too long for the file system: the folders before it stay, logged.
  error_code = 0;
  EXPECT_FALSE(setup->install.create_path((apps + "/new/" + std::string(300, 'x')).c_str()));
  EXPECT_EQ(error_code, SETUP_ERR_MAKE_DIR);
  EXPECT_TRUE(fs::is_directory(apps + "/new"));
  EXPECT_EQ(logged_after_opening(log), lines{"MkDir=" + apps + "/new"});
}

// ---- start_install ---------------------------------------------------------

struct start_case {
  const char* name;
  std::function<void(InstallTest&)> spoil;
  std::int32_t error;
};

void PrintTo(const start_case& c, std::ostream* out) { *out << c.name; }

class StartInstallFailure : public InstallTest,
                            public testing::WithParamInterface<start_case> {};

TEST_P(StartInstallFailure, GivesItsCode) {
  configure({"file = chart.exe"});
  GetParam().spoil(*this);
  error_code = 0;
  EXPECT_FALSE(setup->install.start_install());
  EXPECT_EQ(error_code, GetParam().error);
  EXPECT_FALSE(setup->install.is_installing());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartInstallFailure,
    testing::Values(
        // An empty install path is the home folder; without a home folder
        // there is no folder to make.
        start_case{"EmptyInstallPathWithoutAHome",
                   [](InstallTest& t) {
                     ScopedEnv no_home("HOME", nullptr);
                     t.setup = std::make_unique<SETUP_TYPE>();
                     ASSERT_TRUE(t.load({"installpath =", "file = chart.exe"}));
                   },
                   ERR_NULL_POINTER},
        start_case{"InstallPathBelowAFile",
                   [](InstallTest& t) {
                     write_whole_file(t.apps, "");
                     t.setup->config.set_install_path((t.apps + "/Chart").c_str());
                   },
                   SETUP_ERR_MAKE_DIR},
        start_case{"WindowsFolderMissing", [](InstallTest& t) { fs::remove(t.windows); },
                   SETUP_ERR_WINDOWS_PATH},
        start_case{"NoWindowsFolder",
                   [](InstallTest& t) { SetupTest::forget_folder(t.setup->folders.windows_dir); },
                   SETUP_ERR_WINDOWS_PATH},
        start_case{"SystemFolderMissing", [](InstallTest& t) { fs::remove(t.system); },
                   SETUP_ERR_SYSTEM_PATH},
        start_case{"NoSystemFolder",
                   [](InstallTest& t) { SetupTest::forget_folder(t.setup->folders.system_dir); },
                   SETUP_ERR_SYSTEM_PATH}),
    case_name());

// A system folder that is not overridden is made, with its parents and each
// logged, only when a file goes into it; one that cannot be made fails the
// run before anything is made.
TEST_F(InstallTest, DefaultSystemFolderIsMadeWhenAFileGoesIntoIt) {
  ScopedEnv no_system{"SETUP_SYSTEM_DIR", nullptr};
  setup = std::make_unique<SETUP_TYPE>();
  configure({"file = chart.exe", "file = chartctl.dll,winsys_path"});
  source_file("chart.exe", "program");
  source_file("chartctl.dll", "library");
  const std::string log = open_log();
  ASSERT_TRUE(setup->install.start_install());
  EXPECT_FALSE(fs::exists(home + "/.local"));
  while (setup->install.is_installing()) ASSERT_TRUE(setup->install.install_file());
  EXPECT_EQ(read_whole_file(home + "/.local/lib/chartctl.dll"), "library");
  const lines logged = logged_after_opening(log);
  const lines made_for_the_file = {"MkFile=" + install + "chart.exe", "MkDir=" + home + "/.local",
                                   "MkDir=" + home + "/.local/lib",
                                   "MkFile=" + home + "/.local/lib/chartctl.dll"};
  ASSERT_GE(logged.size(), made_for_the_file.size());
  EXPECT_EQ(lines(logged.end() - 4, logged.end()), made_for_the_file);
}

TEST_F(InstallTest, DefaultSystemFolderThatCannotBeMadeFailsWith904) {
  ScopedEnv no_system{"SETUP_SYSTEM_DIR", nullptr};
  write_whole_file(home + "/.local", "a file, not a folder");
  setup = std::make_unique<SETUP_TYPE>();
  configure({"file = chart.exe"});
  error_code = 0;
  EXPECT_FALSE(setup->install.start_install());
  EXPECT_EQ(error_code, SETUP_ERR_SYSTEM_PATH);
  EXPECT_FALSE(fs::exists(apps));
}

TEST_F(InstallTest, RunWithAnUnusableFolderFailsBeforeAnyFile) {
  configure({"file = chart.exe"});
  source_file("chart.exe", "program");
  fs::remove(system);
  ScriptedFrontend user;
  install_result result = run_install(*setup, user);
  EXPECT_EQ(result.outcome, install_outcome::setup_failed);
  EXPECT_EQ(result.error, SETUP_ERR_SYSTEM_PATH);
  EXPECT_EQ(result.detail, "Error installing application!");
  EXPECT_TRUE(user.positions.empty());
  EXPECT_FALSE(fs::exists(install + "chart.exe"));
}

// Without a Windows folder there is neither a log nor a run; the fatal error
// is all a front-end shows, with no warning about the log on top of it.
TEST_F(InstallTest, RunWithoutAWindowsFolderFailsWithoutTheLogWarning) {
  configure({"file = chart.exe"});
  source_file("chart.exe", "program");
  forget_folder(setup->folders.windows_dir);
  ScriptedFrontend user;
  install_result result = run_install(*setup, user);
  EXPECT_EQ(result.outcome, install_outcome::setup_failed);
  EXPECT_EQ(result.error, SETUP_ERR_WINDOWS_PATH);
  EXPECT_FALSE(result.no_setup_log);
}

// A run that fails before it has made anything of the install leaves the
// Windows folder as it found it: its log, which no script names, goes again
// (with the log folder it made), and does not take one of the title's log
// names. Twice in a row, then a good install gets the first name.
struct nothing_made_case {
  const char* name;
  std::function<void(InstallTest&)> before;  // the Windows folder as found
  std::function<void(InstallTest&)> spoil;   // what fails the run
  std::function<void(InstallTest&)> repair;
  const char* good_log;  // below the Windows folder
};

void PrintTo(const nothing_made_case& c, std::ostream* out) { *out << c.name; }

class RunThatMakesNothing : public InstallTest,
                            public testing::WithParamInterface<nothing_made_case> {};

TEST_P(RunThatMakesNothing, LeavesTheWindowsFolderAsItWas) {
  const nothing_made_case& c = GetParam();
  configure({"file = chart.exe"});
  source_file("chart.exe", "program");
  c.before(*this);
  c.spoil(*this);
  const folder_tree found = tree_of(windows);
  for (int run = 1; run <= 2; ++run) {
    ScriptedFrontend user;
    install_result result = run_install(*setup, user);
    setup->log.close_setup_log();
    ASSERT_EQ(result.outcome, install_outcome::setup_failed) << "run " << run;
    EXPECT_EQ(result.detail, "Error installing application!");
    EXPECT_EQ(tree_of(windows), found) << "run " << run;
  }

  c.repair(*this);
  ScriptedFrontend user;
  ASSERT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
  setup->log.close_setup_log();
  EXPECT_TRUE(fs::is_regular_file(windows + "/" + c.good_log));
  EXPECT_EQ(file_lines(install + "uninstal.sh").back(),
            "'" + fs::path(windows + "/" + c.good_log).parent_path().string() + "/uninstal' \"$@\" -- '" + c.good_log +
                "'");
}

void nothing_there(InstallTest&) {}
void install_below_a_file(InstallTest& t) {
  write_whole_file(t.temp.file("afile"), "");
  t.setup->config.set_install_path(t.temp.file("afile/sub").c_str());
}
void install_where_configured(InstallTest& t) {
  t.setup->config.set_install_path(t.install.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunThatMakesNothing,
    testing::Values(
        nothing_made_case{"InstallFolderBelowAFile", nothing_there, install_below_a_file,
                          install_where_configured, "UnInstal/Star Chart.log"},
        // The log folder was there with another title's log: it stays.
        nothing_made_case{"LogFolderThereBefore",
                          [](InstallTest& t) {
                            fs::create_directories(t.windows + "/UnInstal");
                            write_whole_file(t.windows + "/UnInstal/Other.log", "other");
                          },
                          install_below_a_file, install_where_configured,
                          "UnInstal/Star Chart.log"},
        // The install folder is there already, so nothing is made of it.
        nothing_made_case{"SystemFolderMissing",
                          [](InstallTest& t) { fs::create_directories(t.install); },
                          [](InstallTest& t) { fs::remove(t.system); },
                          [](InstallTest& t) { fs::create_directories(t.system); },
                          "UnInstal/Star Chart.log"},
        nothing_made_case{"LogInTheWindowsFolder",
                          [](InstallTest& t) {
                            write_whole_file(t.windows + "/UnInstal", "in the way");
                          },
                          install_below_a_file, install_where_configured, "Star Chart.log"}),
    case_name());

// What was made must stay uninstallable: the log of a run that failed after
// making the install folder lists it and stays.
TEST_F(InstallTest, RunThatFailsAfterMakingAFolderKeepsItsLog) {
  configure({"file = chart.exe"});
  ScriptedFrontend user;
  ASSERT_EQ(run_install(*setup, user).outcome, install_outcome::file_failed);
  setup->log.close_setup_log();
  EXPECT_TRUE(fs::is_directory(install));
  EXPECT_EQ(logged(), (lines{"MkDir=" + apps, "MkDir=" + apps + "/Star Chart",
                             "MkFile=" + install + "uninstal.sh"}));
}

// The Windows and system folders are looked at before anything is made: a
// missing one leaves no install folder that no log would name.
TEST_F(InstallTest, UnusableSystemFoldersFailBeforeTheInstallFolderIsMade) {
  for (const std::string& folder : {system, windows}) {
    configure({"file = chart.exe"});
    source_file("chart.exe", "program");
    fs::remove_all(folder);
    ScriptedFrontend user;
    install_result result = run_install(*setup, user);
    EXPECT_EQ(result.outcome, install_outcome::setup_failed) << folder;
    EXPECT_EQ(result.error, folder == system ? SETUP_ERR_SYSTEM_PATH : SETUP_ERR_WINDOWS_PATH);
    EXPECT_FALSE(fs::exists(apps)) << folder;
    setup->log.close_setup_log();
  }
}

// ---- The run ---------------------------------------------------------------

TEST_F(InstallTest, ProgressOfThreeFiles) {
  configure({"file = a.exe", "file = b.dll", "file = c.hlp"});
  for (const char* name : {"a.exe", "b.dll", "c.hlp"}) source_file(name, name);
  ScriptedFrontend user;
  install_result result = run_install(*setup, user);
  EXPECT_EQ(result.outcome, install_outcome::complete);
  EXPECT_EQ(user.positions, (lines{"File 1 of 3 (33% Complete)", "File 2 of 3 (66% Complete)",
                                   "File 3 of 3 (100% Complete)"}));
  EXPECT_EQ(user.destinations, (lines{install + "a.exe", install + "b.dll", install + "c.hlp"}));
  EXPECT_EQ(read_whole_file(install + "c.hlp"), "c.hlp");
  EXPECT_FALSE(setup->install.is_installing());
}

TEST_F(InstallTest, NoFileLineMeansNoPassOfTheLoop) {
  configure({});
  ASSERT_TRUE(setup->install.start_install());
  EXPECT_FALSE(setup->install.is_installing());
  EXPECT_EQ(setup->install.get_cur_file(), nullptr);
  EXPECT_EQ(setup->install.get_percent_done(), 0);

  ScriptedFrontend user;
  EXPECT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
  EXPECT_TRUE(user.positions.empty());
  EXPECT_TRUE(fs::exists(install + "uninstal.sh"));
}

TEST_F(InstallTest, RefusedConfigurationInstallsNothing) {
  source_file("chart.exe", "program");
  EXPECT_FALSE(load({"installpath = " + install, "file = chart.exe", "file = ../evil"}));
  ScriptedFrontend user;
  EXPECT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
  EXPECT_TRUE(user.positions.empty());
  EXPECT_FALSE(fs::exists(install + "chart.exe"));
}

TEST_F(InstallTest, CancelStopsBeforeTheFileOfThatPass) {
  configure({"file = a", "file = b", "file = c"});
  for (const char* name : {"a", "b", "c"}) source_file(name, name);
  ScriptedFrontend user;
  user.cancel_on_pass = 1;
  EXPECT_EQ(run_install(*setup, user).outcome, install_outcome::cancelled);
  EXPECT_TRUE(fs::exists(install + "a"));
  EXPECT_FALSE(fs::exists(install + "b"));
  EXPECT_FALSE(fs::exists(install + "c"));
  EXPECT_EQ(logged(), (lines{"MkDir=" + apps, "MkDir=" + apps + "/Star Chart",
                             "MkFile=" + install + "uninstal.sh", "MkFile=" + install + "a"}));
}

// Two installs in one process, the folders of the first removed before the
// second: what the first run found or made must not count for the second,
// which makes and logs them again. With and without a new configuration
// loaded in between.
class TwoInstallsInOneProcess : public InstallTest, public testing::WithParamInterface<bool> {};

TEST_P(TwoInstallsInOneProcess, SecondMakesTheFoldersTheFirstLeftAgain) {
  const bool reload = GetParam();
  const lines config = {"file = chart.exe", "file = data\\stars.dat"};
  configure(config);
  source_file("chart.exe", "program");
  source_file("data/stars.dat", "stars");
  ScriptedFrontend first;
  ASSERT_EQ(run_install(*setup, first).outcome, install_outcome::complete);
  ASSERT_TRUE(fs::exists(install + "data/stars.dat"));

  fs::remove_all(apps);
  if (reload) configure(config);
  ScriptedFrontend second;
  install_result result = run_install(*setup, second);
  EXPECT_EQ(result.outcome, install_outcome::complete) << result.detail;
  EXPECT_EQ(read_whole_file(install + "chart.exe"), "program");
  EXPECT_EQ(read_whole_file(install + "data/stars.dat"), "stars");
  // The first install's log, whose files were gone, was taken back with it:
  // the second log has the first name again, and the only one.
  EXPECT_FALSE(fs::exists(windows + "/UnInstal/Star Charta.log"));
  EXPECT_EQ(logged_after_opening(windows + "/UnInstal/Star Chart.log"),
            (lines{"MkDir=" + apps, "MkDir=" + apps + "/Star Chart",
                   "MkFile=" + install + "uninstal.sh", "MkFile=" + install + "chart.exe",
                   "MkDir=" + install + "data", "MkFile=" + install + "data/stars.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Configurations, TwoInstallsInOneProcess, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "NewConfiguration" : "SameConfiguration";
                         });

// What the engine does with one file, by what is at its source and its
// destination and what the user answers.
struct file_case {
  const char* name;
  const char* source;       // null: no source file
  const char* destination;  // null: nothing there before
  overwrite_answer answer;
  install_outcome outcome;
  std::int32_t error;       // of a failure
  const char* installed;    // the destination's content afterwards; null: none
  bool asked;
  bool logged;
  // The destination is a symbolic link to a file outside the install
  // folder, which holds destination (dangling when that is null).
  bool link = false;
};

void PrintTo(const file_case& c, std::ostream* out) { *out << c.name; }

class FileDecision : public InstallTest, public testing::WithParamInterface<file_case> {};

TEST_P(FileDecision, Holds) {
  const file_case& c = GetParam();
  configure({"file = chart.exe", "file = after.txt"});
  source_file("after.txt", "after");
  if (c.source != nullptr) source_file("chart.exe", c.source);
  fs::create_directories(install);
  const std::string outside = temp.file("outside.txt");
  if (c.link) {
    if (c.destination != nullptr) write_whole_file(outside, c.destination);
    fs::create_symlink(outside, install + "chart.exe");
  } else if (c.destination != nullptr) {
    write_whole_file(install + "chart.exe", c.destination);
  }

  ScriptedFrontend user;
  user.answer = c.answer;
  install_result result = run_install(*setup, user);
  if (c.link) {
    // The link's own name is replaced; what it points at is never written.
    EXPECT_EQ(fs::exists(outside), c.destination != nullptr);
    if (c.destination != nullptr) {
      EXPECT_EQ(read_whole_file(outside), c.destination);
    }
    EXPECT_EQ(fs::is_symlink(install + "chart.exe"), !c.logged);
  }
  EXPECT_EQ(result.outcome, c.outcome);
  if (c.outcome == install_outcome::file_failed) {
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.detail, "Error installing file 'chart.exe'!");
  }
  EXPECT_EQ(fs::exists(install + "chart.exe"), c.installed != nullptr);
  if (c.installed != nullptr) {
    EXPECT_EQ(read_whole_file(install + "chart.exe"), c.installed);
  }
  EXPECT_EQ(user.questions, c.asked ? lines{install + "chart.exe"} : lines{});

  lines expected = {"MkFile=" + install + "uninstal.sh"};
  if (c.logged) expected.push_back("MkFile=" + install + "chart.exe");
  // A file (not a link) that Overwrite replaced is kept beside the log.
  const std::string saved = windows + "/UnInstal/Star Chart.log.1.saved";
  const bool kept = c.logged && c.destination != nullptr && !c.link;
  if (kept) expected.push_back("Saved=" + saved);
  EXPECT_EQ(fs::exists(saved), kept);
  if (kept) {
    EXPECT_EQ(read_whole_file(saved), c.destination);
  }
  bool went_on = c.outcome == install_outcome::complete;
  if (went_on) expected.push_back("MkFile=" + install + "after.txt");
  EXPECT_EQ(logged(), expected);
  EXPECT_EQ(fs::exists(install + "after.txt"), went_on);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileDecision,
    testing::Values(
        file_case{"Fresh", "new", nullptr, overwrite_answer::skip, install_outcome::complete, 0,
                  "new", false, true},
        // Same size, other content: counts as installed, not logged.
        file_case{"SameSize", "new", "old", overwrite_answer::overwrite,
                  install_outcome::complete, 0, "old", false, false},
        file_case{"OtherSizeSkip", "newer", "old", overwrite_answer::skip,
                  install_outcome::complete, 0, "old", true, false},
        file_case{"OtherSizeOverwrite", "newer", "old", overwrite_answer::overwrite,
                  install_outcome::complete, 0, "newer", true, true},
        file_case{"OtherSizeAbort", "newer", "old", overwrite_answer::abort,
                  install_outcome::aborted, 0, "old", true, false},
        file_case{"MissingSource", nullptr, nullptr, overwrite_answer::skip,
                  install_outcome::file_failed, SETUP_ERR_COPY, nullptr, false, false},
        // Nothing at the destination makes up for a missing source.
        file_case{"MissingSourceWithDestination", nullptr, "", overwrite_answer::overwrite,
                  install_outcome::file_failed, SETUP_ERR_COPY, "", false, false},
        file_case{"DanglingLink", "new", nullptr, overwrite_answer::skip,
                  install_outcome::complete, 0, "new", false, true, true},
        // A link is not a file of this install, whatever the size of the
        // file it points at: it is asked about, and Overwrite replaces it.
        file_case{"LinkSameSizeOverwrite", "new", "old", overwrite_answer::overwrite,
                  install_outcome::complete, 0, "new", true, true, true},
        file_case{"LinkSameSizeSkip", "new", "old", overwrite_answer::skip,
                  install_outcome::complete, 0, "old", true, false, true},
        file_case{"LinkOtherSizeOverwrite", "newer", "old", overwrite_answer::overwrite,
                  install_outcome::complete, 0, "newer", true, true, true},
        file_case{"LinkOtherSizeSkip", "newer", "old", overwrite_answer::skip,
                  install_outcome::complete, 0, "old", true, false, true}),
    case_name());

namespace {

// Puts a file of its own at a destination just before the engine comes to
// it, after the check of the room found the name free.
class FileComingMeanwhile : public ScriptedFrontend {
 public:
  std::string path, content;
  void show_progress(const char* position, const char* destination) override {
    ScriptedFrontend::show_progress(position, destination);
    if (destination == path) write_whole_file(path, content);
  }
};

}  // namespace

// A file that takes a destination's name after the check found it free is
// another version like any other: asked about, kept on Skip, replaced on
// Overwrite; never replaced unasked.
TEST_F(InstallTest, AFileThatCameAfterTheCheckIsAskedAbout) {
  configure({"file = chart.exe", "file = after.txt"});
  source_file("chart.exe", "newer");
  source_file("after.txt", "after");
  for (overwrite_answer answer : {overwrite_answer::skip, overwrite_answer::overwrite}) {
    const bool overwrite = answer == overwrite_answer::overwrite;
    SCOPED_TRACE(overwrite ? "Overwrite" : "Skip");
    fs::remove_all(install);
    fs::remove_all(windows + "/UnInstal");
    fs::create_directories(install);
    ASSERT_TRUE(setup->load_config("setup.ini"));
    FileComingMeanwhile user;
    user.path = install + "chart.exe";
    user.content = "old";
    user.answer = answer;
    ASSERT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
    setup->log.close_setup_log();
    EXPECT_EQ(user.questions, lines{install + "chart.exe"});
    EXPECT_EQ(read_whole_file(install + "chart.exe"), overwrite ? "newer" : "old");
    lines expected = {"MkFile=" + install + "uninstal.sh"};
    if (overwrite) expected.push_back("MkFile=" + install + "chart.exe");
    if (overwrite) expected.push_back("Saved=" + windows + "/UnInstal/Star Chart.log.1.saved");
    expected.push_back("MkFile=" + install + "after.txt");
    EXPECT_EQ(logged(), expected);
  }
}

// Sizes beyond 2 GiB are compared in full; sparse files take no room.
TEST_F(InstallTest, LargeFilesOfDifferentSizesAreAnotherVersion) {
  configure({"file = big.bin"});
  source_file("big.bin", "");
  fs::resize_file(source + "/big.bin", std::uintmax_t{3} << 30);
  fs::create_directories(install);
  write_whole_file(install + "big.bin", "");
  fs::resize_file(install + "big.bin", std::uintmax_t{5} << 29);
  ScriptedFrontend user;
  EXPECT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
  EXPECT_EQ(user.questions, lines{install + "big.bin"});
  EXPECT_EQ(fs::file_size(install + "big.bin"), std::uintmax_t{5} << 29);
}

// A copy cut short by a limit on the file size, in a child process: nothing
// stands under the file's name afterwards, so the next run installs it whole.
struct cut_copy_case {
  const char* name;
  bool signal_ignored;  // the write then fails; otherwise the signal ends the child
};

void PrintTo(const cut_copy_case& c, std::ostream* out) { *out << c.name; }

class CutCopy : public InstallTest, public testing::WithParamInterface<cut_copy_case> {};

TEST_P(CutCopy, LeavesNoFileUnderItsNameAndTheNextRunInstallsItWhole) {
  const cut_copy_case& c = GetParam();
  configure({"file = big.bin"});
  const std::string content(1 << 20, 'b');
  source_file("big.bin", content);

  int status = in_child([&] {
    const rlim_t most = rlim_t{64} << 10;
    rlimit limit{most, most};
    setrlimit(RLIMIT_FSIZE, &limit);
    if (c.signal_ignored) std::signal(SIGXFSZ, SIG_IGN);
    ScriptedFrontend user;
    install_result result = run_install(*setup, user);
    return result.outcome == install_outcome::file_failed && result.error == SETUP_ERR_COPY ? 0 : 1;
  });
  if (c.signal_ignored) {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(temp.names("Apps/Star Chart"), std::set<std::string>{"uninstal.sh"});
  } else {
    EXPECT_EQ(status, -1) << "the signal ends the child";
  }
  EXPECT_FALSE(fs::exists(install + "big.bin"));
  EXPECT_EQ(logged(), (lines{"MkDir=" + apps, "MkDir=" + apps + "/Star Chart",
                             "MkFile=" + install + "uninstal.sh"}));

  setup->log.close_setup_log();
  ScriptedFrontend user;
  EXPECT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
  EXPECT_TRUE(user.questions.empty());
  EXPECT_EQ(read_whole_file(install + "big.bin"), content);
}

INSTANTIATE_TEST_SUITE_P(Limits, CutCopy,
                         testing::Values(cut_copy_case{"WriteFails", true},
                                         cut_copy_case{"SignalEndsTheChild", false}),
                         case_name());

TEST_F(InstallTest, InstallFileReports910AndStaysOnTheFile) {
  configure({"file = chart.exe"});
  source_file("chart.exe", "newer");
  fs::create_directories(install);
  write_whole_file(install + "chart.exe", "old");
  ASSERT_TRUE(setup->install.start_install());
  error_code = 0;
  EXPECT_FALSE(setup->install.install_file());
  EXPECT_EQ(error_code, SETUP_ERR_OTHER_VERSION);
  EXPECT_EQ(setup->install.cur_file(), 0);
}

TEST_F(InstallTest, DestinationsByKind) {
  configure({"file = chart.exe", "file = chart.ini,windows_path", "file = chartctl.dll,winsys_path"});
  for (const char* name : {"chart.exe", "chart.ini", "chartctl.dll"}) source_file(name, name);
  ScriptedFrontend user;
  EXPECT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
  EXPECT_EQ(user.destinations,
            (lines{install + "chart.exe", windows + "/chart.ini", system + "/chartctl.dll"}));
  EXPECT_EQ(read_whole_file(system + "/chartctl.dll"), "chartctl.dll");
}

TEST_F(InstallTest, WindowsSeparatorsInAFileNameNameASubFolder) {
  configure({"file = data\\maps\\chart.dat"});
  source_file("data/maps/chart.dat", "stars");
  ScriptedFrontend user;
  install_result result = run_install(*setup, user);
  EXPECT_EQ(result.outcome, install_outcome::complete) << result.detail;
  EXPECT_EQ(user.destinations, lines{install + "data/maps/chart.dat"});
  EXPECT_EQ(read_whole_file(install + "data/maps/chart.dat"), "stars");
  // The sub-folders are logged before the file, so the uninstaller finds
  // them empty.
  EXPECT_EQ(logged(), (lines{"MkDir=" + apps, "MkDir=" + apps + "/Star Chart",
                             "MkFile=" + install + "uninstal.sh", "MkDir=" + install + "data",
                             "MkDir=" + install + "data/maps",
                             "MkFile=" + install + "data/maps/chart.dat"}));
}

TEST_F(InstallTest, ASubFolderThatCannotBeMadeFailsTheFile) {
  configure({"file = data\\chart.dat"});
  source_file("data/chart.dat", "stars");
  fs::create_directories(install);
  write_whole_file(install + "data", "a file where the folder belongs");
  ScriptedFrontend user;
  install_result result = run_install(*setup, user);
  EXPECT_EQ(result.outcome, install_outcome::file_failed);
  EXPECT_EQ(result.error, SETUP_ERR_MAKE_DIR);
  EXPECT_EQ(result.detail, "Error installing file 'data\\chart.dat'!");
}

TEST_F(InstallTest, CopyKeepsThePermissionBits) {
  configure({"file = chart.exe"});
  source_file("chart.exe", "#!/bin/sh\n");
  fs::permissions(source + "/chart.exe", fs::perms(0750));
  ScriptedFrontend user;
  ASSERT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
  EXPECT_EQ(fs::status(install + "chart.exe").permissions(), fs::perms(0750));
}

// ---- A folder as one entry -------------------------------------------------

class FolderLine : public InstallTest, public testing::WithParamInterface<const char*> {};

// A "file" line that names a folder installs its whole tree, each file and
// folder (an empty one too) logged, in the order of their names; the
// uninstall through the log then leaves the folders as before.
TEST_P(FolderLine, InstallsTheWholeTreeEachEntryLogged) {
  source_file("data/stars.txt", "Sirius");
  source_file("data/sky/moons.txt", "Io");
  fs::create_directories(source + "/data/empty");
  configure({"file = readme.txt", GetParam()});
  source_file("readme.txt", "Read me.");
  const folder_tree before = tree_of(temp.path());
  ScriptedFrontend user;
  const install_result result = run_install(*setup, user);
  setup->log.close_setup_log();
  ASSERT_EQ(result.outcome, install_outcome::complete) << result.reason;
  EXPECT_EQ(read_whole_file(install + "data/sky/moons.txt"), "Io");
  EXPECT_EQ(read_whole_file(install + "data/stars.txt"), "Sirius");
  EXPECT_TRUE(fs::is_directory(install + "data/empty"));
  EXPECT_EQ(user.positions.back(), "File 6 of 6 (100% Complete)");
  const lines logged = logged_after_opening(result.log);
  const lines tree = {"MkFile=" + install + "readme.txt",     "MkDir=" + install + "data",
                      "MkDir=" + install + "data/empty",      "MkDir=" + install + "data/sky",
                      "MkFile=" + install + "data/sky/moons.txt",
                      "MkFile=" + install + "data/stars.txt"};
  ASSERT_GE(logged.size(), tree.size());
  EXPECT_EQ(lines(logged.end() - static_cast<long>(tree.size()), logged.end()), tree);
  const log_reading reading = read_uninstall_log(result.log);
  ASSERT_EQ(reading.problem, log_problem::none);
  EXPECT_EQ(uninstall_exit_status(uninstall(reading.log, result.log, windows)), UNINSTALL_DONE);
  EXPECT_EQ(tree_of(temp.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Forms, FolderLine,
                         testing::Values("file = data\\", "file = data", "file = data/"));

TEST_F(InstallTest, DestinationAndPercentFollowTheCurrentFile) {
  configure({"file = a", "file = b", "file = c"});
  char buffer[8] = "junk";
  setup->install.get_dest_path(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(setup->install.get_percent_done(), 0);

  ASSERT_TRUE(setup->install.start_install());
  setup->install.get_dest_path(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), (install + "a").substr(0, 7));
  ASSERT_NE(setup->install.get_cur_file(), nullptr);
  EXPECT_EQ(setup->install.get_cur_file()->filename, "a");
  EXPECT_TRUE(setup->install.next_file());
  EXPECT_TRUE(setup->install.next_file());
  EXPECT_EQ(setup->install.get_percent_done(), 100);
  EXPECT_FALSE(setup->install.next_file());
  EXPECT_FALSE(setup->install.is_installing());
  EXPECT_FALSE(setup->install.next_file());
}

TEST_F(InstallTest, CopyWithoutACurrentFileFailsWith58) {
  configure({"file = a"});
  error_code = 0;
  EXPECT_FALSE(setup->install.copy_setup_file(nullptr));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
  EXPECT_TRUE(setup->install.install_file());  // nothing to do
}

}  // namespace
