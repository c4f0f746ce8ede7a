#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "platform/file_identity.h"
#include "platform/unnamed_file.h"
#include "setup/engine/setup_errors.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/run_program.h"
#include "tests/support/system_call_faults.h"

namespace fs = std::filesystem;

namespace {

class SetupLogTest : public SetupTest {
 protected:
  const std::string install_folder = apps + "/Star Chart";
  const std::string log_folder = windows + "/UnInstal/";

  // The example: Star Chart, no e-mail, two files, a shortcut folder named
  // after the title.
  void install_star_chart() {
    configure({"file = chart.exe", "file = chartctl.dll,winsys_path"});
    source_file("chart.exe", "chart program");
    source_file("chartctl.dll", "chart control");
    ScriptedFrontend user;
    ASSERT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
    ASSERT_TRUE(setup->shortcut.create_shortcut((programs + "/Star Chart").c_str()));
    setup->log.close_setup_log();
  }

  lines script() { return file_lines(install + "uninstal.sh"); }

  std::set<std::string> files_below_temp() {
    std::set<std::string> found;
    // The toolset's own uninstaller is no file of the install.
    for (const auto& entry : fs::recursive_directory_iterator(temp.path()))
      if (entry.is_regular_file() && entry.path() != toolset_uninstaller)
        found.insert(entry.path().string());
    return found;
  }
};

TEST_F(SetupLogTest, ExampleLeavesTheLogTheScriptTheFilesAndTheShortcut) {
  install_star_chart();
  // Each installed file's line is followed by its size and time; the
  // script's and the shortcut's, the setup's own, have none.
  lines all = file_lines(log_folder + "Star Chart.log"), without_stamps;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].rfind("Stamp=", 0) != 0) {
      without_stamps.push_back(all[i]);
      continue;
    }
    const std::string file = all[i - 1].substr(std::string("MkFile=").size());
    const file_identity installed = identity_of_path(file.c_str());
    EXPECT_EQ(all[i], "Stamp=" + std::to_string(installed.size) + " " +
                          std::to_string(installed.modified_ns));
  }
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const std::string& line) { return line.rfind("Stamp=", 0) == 0; }),
            2);
  EXPECT_EQ(without_stamps,
            (lines{"; Setup log file for Star Chart.  Required for the uninstall.",
                   "AppTitle=Star Chart",
                   "EMail=none",
                   "MkDir=" + log_folder,
                   "MkFile=" + log_folder + "Star Chart.log",
                   "MkDir=" + apps,
                   "MkDir=" + install_folder,
                   "MkFile=" + install + "uninstal.sh",
                   "MkFile=" + install + "chart.exe",
                   "MkFile=" + system + "/chartctl.dll",
                   "MkDir=" + programs + "/Star Chart",
                   "MkFile=" + programs + "/Star Chart/Star Chart.desktop"}));
  EXPECT_EQ(script(),
            (lines{"#!/bin/sh",
                   "# This file uninstalls the Star Chart application.  The uninstallation",
                   "# may fail if the setup log has been moved or deleted since the setup.",
                   "'" + log_folder + "uninstal' \"$@\" -- 'UnInstal/Star Chart.log'"}));
  EXPECT_EQ(files_below_temp(),
            (std::set<std::string>{source + "/setup.ini", source + "/chart.exe",
                                   source + "/chartctl.dll", log_folder + "Star Chart.log",
                                   log_folder + "uninstal",
                                   install + "uninstal.sh", install + "chart.exe",
                                   system + "/chartctl.dll",
                                   programs + "/Star Chart/Star Chart.desktop"}));
  // The script can be run as it is.
  fs::perms mode = fs::status(install + "uninstal.sh").permissions();
  EXPECT_NE(mode & fs::perms::owner_exec, fs::perms::none);
}

// A second install of the title in another folder is another install.
TEST_F(SetupLogTest, SecondInstallWritesTheNextNameWithoutTheFolderLine) {
  install_star_chart();
  fs::remove_all(programs + "/Star Chart");
  fs::remove(system + "/chartctl.dll");
  const std::string elsewhere = temp.file("Elsewhere");
  install = elsewhere + "/Star Chart/";
  install_star_chart();
  lines second = file_lines(log_folder + "Star Charta.log");
  ASSERT_GE(second.size(), 4u);
  EXPECT_EQ(second[3], "MkFile=" + log_folder + "Star Charta.log");
  EXPECT_EQ(second[4], "MkDir=" + elsewhere);
  EXPECT_EQ(script().back(), "'" + log_folder + "uninstal' \"$@\" -- 'UnInstal/Star Charta.log'");
}

TEST_F(SetupLogTest, WithAllTwentySixNamesTakenThereIsNoLog) {
  fs::create_directories(log_folder);
  write_whole_file(log_folder + "Star Chart.log", "old");
  for (char letter = 'a'; letter <= 'y'; ++letter)
    write_whole_file(log_folder + "Star Chart" + letter + ".log", "old");
  configure({});

  std::string name = "stale";
  error_code = 0;
  EXPECT_FALSE(setup->log.open_setup_log(name));
  EXPECT_EQ(error_code, SETUP_ERR_LOG_NAME);
  EXPECT_EQ(name, "");
  EXPECT_FALSE(fs::exists(log_folder + "Star Chartz.log"));
  error_code = 0;
  EXPECT_FALSE(setup->log.write_log_entry("MkDir", "/somewhere"));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

// The 27th install of one title finds every log name taken: it still
// completes, warns, and leaves the script of the install before it naming
// that install's log.
// With every log name taken (by files that are no setup logs), an install
// goes on without a log and leaves the script that stands in its folder.
TEST_F(SetupLogTest, InstallWithoutALogLeavesTheEarlierScriptAlone) {
  fs::create_directories(log_folder);
  write_whole_file(log_folder + "Star Chart.log", "old");
  for (char letter = 'a'; letter <= 'y'; ++letter)
    write_whole_file(log_folder + "Star Chart" + letter + ".log", "old");
  fs::create_directories(install);
  const std::string earlier = "'" + log_folder + "uninstal' \"$@\" -- 'UnInstal/Star Charty.log'";
  write_whole_file(install + "uninstal.sh", earlier + "\n");
  configure({});
  ScriptedFrontend user;
  install_result result = run_install(*setup, user);
  setup->log.close_setup_log();
  ASSERT_EQ(result.outcome, install_outcome::complete);
  EXPECT_TRUE(result.no_setup_log);
  EXPECT_EQ(script().back(), earlier);
  EXPECT_FALSE(fs::exists(log_folder + "Star Chartz.log"));
}

TEST_F(SetupLogTest, LogGoesIntoTheWindowsFolderWhenItsFolderCannotBeMade) {
  write_whole_file(windows + "/UnInstal", "in the way");
  configure({});
  std::string log = open_log();
  EXPECT_EQ(log, windows + "/Star Chart.log");
  EXPECT_EQ(file_lines(log),
            (lines{"; Setup log file for Star Chart.  Required for the uninstall.",
                   "AppTitle=Star Chart", "EMail=none", "MkFile=" + windows + "/Star Chart.log"}));
  ASSERT_TRUE(setup->install.create_path(install_folder.c_str()));
  EXPECT_TRUE(setup->log.write_uninstall("Star Chart.log"));
  EXPECT_EQ(script().back(), "'" + windows + "/uninstal' \"$@\" -- 'Star Chart.log'");
}

TEST_F(SetupLogTest, EMailIsLogged) {
  ASSERT_TRUE(load({"apptitle = Star Chart", "email = chart@example.org"}));
  std::string log = open_log();
  EXPECT_EQ(file_lines(log)[2], "EMail=chart@example.org");
}

// A link at the log's name takes the name like a file; the log never goes
// through it to the place it points at.
TEST_F(SetupLogTest, LinkAtTheLogsNameTakesTheName) {
  fs::create_directories(log_folder);
  fs::create_directories(temp.file("outside"));
  const std::string outside = temp.file("outside/notes.txt");
  fs::create_symlink(outside, log_folder + "Star Chart.log");
  configure({});
  EXPECT_EQ(open_log(), log_folder + "Star Charta.log");
  EXPECT_FALSE(fs::exists(outside));
}

// ---- What appears at the log's name while it is opened ----------------------

// An entry put at the log's name after the name was seen free: just before
// the system is asked to create the log.
enum class planted { link_to_a_file, dangling_link, file };

struct planted_case {
  const char* name;
  planted kind;
};

void PrintTo(const planted_case& c, std::ostream* out) { *out << c.name; }

// Plants the entry when the log is made (its path opened, or a file without
// a name made in its folder), then lets the open go on.
struct planter {
  std::string at;       // the setup log's first name
  std::string outside;  // where a link points
  planted kind;
  bool done = false;

  static planter* active;

  static int open(const char* path, int flags, mode_t mode) {
    planter& self = *active;
    const bool unnamed_beside = (flags & O_TMPFILE) == O_TMPFILE &&
                                fs::path(self.at).parent_path() == fs::path(path);
    if (!self.done && (self.at == path || unnamed_beside)) {
      self.done = true;
      if (self.kind == planted::file) write_whole_file(self.at, "my notes\n");
      else fs::create_symlink(self.outside, self.at);
    }
    return original_posix_calls().open(path, flags, mode);
  }
};

planter* planter::active = nullptr;

class LogNameTakenMeanwhile : public SetupLogTest,
                              public testing::WithParamInterface<planted_case> {};

TEST_P(LogNameTakenMeanwhile, IsNeitherFollowedNorEmptiedAndTheNextNameIsTaken) {
  const planted_case& c = GetParam();
  fs::create_directories(log_folder);
  fs::create_directories(temp.file("outside"));
  planter plant{log_folder + "Star Chart.log", temp.file("outside/notes.txt"), c.kind};
  if (c.kind == planted::link_to_a_file) write_whole_file(plant.outside, "my notes\n");
  configure({});

  std::string name;
  bool opened = false;
  {
    posix_calls_restored restored;
    planter::active = &plant;
    posix_calls.open = planter::open;
    opened = setup->log.open_setup_log(name);
  }
  setup->log.close_setup_log();

  ASSERT_TRUE(plant.done) << "the log's name was never opened";
  EXPECT_TRUE(opened);
  EXPECT_EQ(name, "UnInstal/Star Charta.log");
  const lines log = file_lines(log_folder + "Star Charta.log");
  EXPECT_EQ(log.size() > 3 ? log[3] : "", "MkFile=" + log_folder + "Star Charta.log");
  // The bits of any new file.
  EXPECT_EQ(static_cast<unsigned>(fs::status(log_folder + "Star Charta.log").permissions()),
            new_file_mode());
  if (c.kind == planted::file) {
    EXPECT_EQ(read_whole_file(plant.at), "my notes\n");
  } else {
    EXPECT_TRUE(fs::is_symlink(plant.at));
    EXPECT_EQ(fs::exists(plant.outside), c.kind == planted::link_to_a_file);
    if (c.kind == planted::link_to_a_file) {
      EXPECT_EQ(read_whole_file(plant.outside), "my notes\n");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LogNameTakenMeanwhile,
    testing::Values(planted_case{"LinkToAFileOutside", planted::link_to_a_file},
                    planted_case{"DanglingLink", planted::dangling_link},
                    planted_case{"File", planted::file}),
    case_name());

TEST_F(SetupLogTest, LogThatCannotBeOpenedFailsWith51AndGivesNoName) {
  configure({});
  // No file can be opened: every descriptor the process may have is in use.
  int status = in_child([this] {
    rlimit none{0, 0};
    setrlimit(RLIMIT_NOFILE, &none);
    std::string name = "stale";
    error_code = 0;
    bool opened = setup->log.open_setup_log(name);
    return !opened && error_code == ERR_OPEN_FILE && name.empty() ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(log_folder + "Star Chart.log"));
}

TEST_F(SetupLogTest, LogEntriesNeedAKeyAValueAndAnOpenLog) {
  open_log();
  for (auto [key, value] : {std::pair<const char*, const char*>{nullptr, "v"}, {"MkDir", nullptr}}) {
    error_code = 0;
    EXPECT_FALSE(setup->log.write_log_entry(key, value));
    EXPECT_EQ(error_code, ERR_NULL_POINTER);
  }
  EXPECT_TRUE(setup->log.write_log_entry("MkDir", "/x"));
  setup->log.close_setup_log();
  EXPECT_FALSE(setup->log.is_open());
  error_code = 0;
  EXPECT_FALSE(setup->log.write_log_entry("MkDir", "/x"));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

TEST_F(SetupLogTest, NoWindowsFolderMeansNoLogAndNoScript) {
  forget_folder(setup->folders.windows_dir);
  std::string name;
  error_code = 0;
  EXPECT_FALSE(setup->log.open_setup_log(name));
  EXPECT_EQ(error_code, SETUP_ERR_WINDOWS_PATH);
  error_code = 0;
  EXPECT_FALSE(setup->log.write_uninstall("UnInstal/Unknown.log"));
  EXPECT_EQ(error_code, SETUP_ERR_WINDOWS_PATH);
  EXPECT_FALSE(setup->log.write_uninstall(nullptr));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

TEST_F(SetupLogTest, ScriptIntoAMissingFolderFailsWith51) {
  ASSERT_TRUE(load({"installpath = " + install}));
  fs::create_directories(log_folder);
  error_code = 0;
  EXPECT_FALSE(setup->log.write_uninstall("UnInstal/Unknown.log"));
  EXPECT_EQ(error_code, ERR_OPEN_FILE);
}

// The uninstaller beside the log, started by the script with its own
// arguments and the log's name as one word, whatever the title holds.
TEST_F(SetupLogTest, ScriptStartsTheCopiedUninstallerWithTheLogName) {
  const std::string title = "Bob's $HOME \"Chart\" `x` \\ 100%";
  const std::string arguments = temp.file("arguments");
  source_file("uninstal", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                              arguments + "'\n");
  fs::permissions(source + "/uninstal", fs::perms(0755));
  ASSERT_TRUE(load({"apptitle = " + title, "installpath = " + install}));
  std::string log = open_log();
  ASSERT_TRUE(setup->install.create_path(install_folder.c_str()));
  EXPECT_TRUE(setup->log.write_uninstall(("UnInstal/" + title + ".log").c_str()));

  EXPECT_EQ(read_whole_file(log_folder + "uninstal"), read_whole_file(source + "/uninstal"));
  EXPECT_EQ(fs::status(log_folder + "uninstal").permissions(), fs::perms(0755));
  // The uninstaller's copy has no line of its own.
  EXPECT_EQ(logged_after_opening(log),
            (lines{"MkDir=" + apps, "MkDir=" + install_folder, "MkFile=" + install + "uninstal.sh"}));
  ASSERT_EQ(run_program(install + "uninstal.sh", "").exit_status, 0);
  EXPECT_EQ(file_lines(arguments), (lines{"--", "UnInstal/" + title + ".log"}));
  // The script's arguments come first, the log's name after "--", so that
  // a title like --help is still the log's name.
  ASSERT_EQ(run_program(install + "uninstal.sh", "--yes --text").exit_status, 0);
  EXPECT_EQ(file_lines(arguments), (lines{"--yes", "--text", "--", "UnInstal/" + title + ".log"}));
}

TEST_F(SetupLogTest, UninstallerThatCannotBeCopiedFailsWith905) {
  source_file("uninstal", "program");
  fs::create_directories(log_folder + "uninstal/in the way");
  ASSERT_TRUE(load({"installpath = " + install}));
  ASSERT_TRUE(setup->install.create_path(install_folder.c_str()));
  error_code = 0;
  EXPECT_FALSE(setup->log.write_uninstall("UnInstal/Unknown.log"));
  EXPECT_EQ(error_code, SETUP_ERR_COPY);
  // The uninstaller comes first: no script is left that would start none.
  EXPECT_FALSE(fs::exists(install + "uninstal.sh"));
}

// The package's uninstaller comes first; without one the toolset's own is
// copied; with neither no script is written (it would start nothing), and
// the run says the application cannot be uninstalled.
TEST_F(SetupLogTest, UninstallerFromThePackageElseTheToolsetElseNone) {
  const struct {
    const char* name;
    bool in_package;
    bool toolset_has_one;
    std::string copied;  // the copy beside the log; empty: none
  } cases[] = {
      {"Package", true, true, "the package's"},
      {"Toolset", false, true, "#!/bin/sh\n"},
      {"None", false, false, ""},
  };
  for (const auto& c : cases) {
    fs::remove_all(windows + "/UnInstal");
    fs::remove_all(apps);
    fs::remove(source + "/uninstal");
    if (c.in_package) source_file("uninstal", "the package's");
    ScopedEnv toolset("SETUP_UNINSTALLER",
                      c.toolset_has_one ? toolset_uninstaller.c_str() : temp.file("none").c_str());
    configure({"file = chart.exe"});
    source_file("chart.exe", "program");
    ScriptedFrontend user;
    install_result result = run_install(*setup, user);
    setup->log.close_setup_log();
    EXPECT_EQ(result.outcome, install_outcome::complete) << c.name;
    EXPECT_FALSE(result.no_setup_log) << c.name;
    EXPECT_EQ(result.no_uninstaller, c.copied.empty()) << c.name;
    EXPECT_EQ(fs::exists(install + "uninstal.sh"), !c.copied.empty()) << c.name;
    if (c.copied.empty()) {
      EXPECT_FALSE(fs::exists(log_folder + "uninstal")) << c.name;
    } else {
      EXPECT_EQ(read_whole_file(log_folder + "uninstal"), c.copied) << c.name;
      // The package's file may have lost its bits on the way (an unpacked
      // archive, a copy from a Windows share): uninstal.sh runs the copy.
      EXPECT_NE(fs::status(log_folder + "uninstal").permissions() & fs::perms::owner_exec,
                fs::perms::none)
          << c.name << ": the uninstaller beside the log cannot be run";
    }
  }
}

// An uninstaller's copy that an earlier install left beside the logs serves
// as it is when it holds the same bytes (it is not written again); one of
// other bytes, or a link, is replaced by a copy of the uninstaller.
TEST_F(SetupLogTest, UninstallerCopyAlreadyThereIsKeptOnlyWhenItHoldsTheSameBytes) {
  const struct {
    const char* name;
    const char* there;  // the content of the copy already there
    bool link;          // the copy there is a link to a file of that content
    bool kept;          // the same file stays, unwritten
  } cases[] = {
      {"SameBytes", "#!/bin/sh\n", false, true},
      {"OtherBytes", "#!/bin/sh\nexit 1\n", false, false},
      {"SameLength", "#!/bin/zh\n", false, false},
      {"LinkToTheSameBytes", "#!/bin/sh\n", true, false},
  };
  for (const auto& c : cases) {
    fs::remove_all(windows + "/UnInstal");
    fs::remove_all(apps);
    fs::create_directories(log_folder);
    const std::string target = c.link ? temp.file("elsewhere") : log_folder + "uninstal";
    write_whole_file(target, c.there);
    if (c.link) fs::create_symlink(target, log_folder + "uninstal");
    const file_identity before = identity_of_path((log_folder + "uninstal").c_str());
    configure({"file = chart.exe"});
    source_file("chart.exe", "program");
    ScriptedFrontend user;
    install_result result = run_install(*setup, user);
    setup->log.close_setup_log();
    ASSERT_EQ(result.outcome, install_outcome::complete) << c.name;
    EXPECT_FALSE(result.no_uninstaller) << c.name;
    EXPECT_EQ(read_whole_file(log_folder + "uninstal"), "#!/bin/sh\n") << c.name;
    EXPECT_FALSE(fs::is_symlink(log_folder + "uninstal")) << c.name;
    EXPECT_EQ(identity_of_path((log_folder + "uninstal").c_str()) == before, c.kept) << c.name;
    EXPECT_NE(fs::status(log_folder + "uninstal").permissions() & fs::perms::owner_exec, fs::perms::none)
        << c.name << ": the uninstaller beside the log cannot be run";
    if (c.link) fs::remove(target);
  }
}

// The window part goes beside the log with the toolset's uninstaller: from
// beside it, else from the parts folder an installed toolset has relative to
// its programs' folder; without one the uninstaller alone is copied.
TEST_F(SetupLogTest, WindowPartComesWithTheUninstallerFromBesideItOrTheInstalledParts) {
  const std::string programs_folder = temp.file("toolset/");
  const std::string installed_parts =
      programs_folder + TOOLSET_PARTS_FROM_BINDIR + "/" + UNINSTALLER_WINDOW;
  const struct {
    const char* name;
    const char* beside;     // the part beside the uninstaller; null: none
    const char* installed;  // the part in the installed parts folder; null: none
    const char* copied;     // the copy beside the log; null: none
  } cases[] = {
      {"Beside", "beside", nullptr, "beside"},
      {"Installed", nullptr, "installed", "installed"},
      {"BesideFirst", "beside", "installed", "beside"},
      {"None", nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    fs::remove_all(windows + "/UnInstal");
    fs::remove(programs_folder + UNINSTALLER_WINDOW);
    fs::remove(installed_parts);
    if (c.beside != nullptr) write_whole_file(programs_folder + UNINSTALLER_WINDOW, c.beside);
    if (c.installed != nullptr) {
      fs::create_directories(fs::path(installed_parts).parent_path());
      write_whole_file(installed_parts, c.installed);
    }
    configure({"file = chart.exe"});
    source_file("chart.exe", "program");
    ScriptedFrontend user;
    ASSERT_EQ(run_install(*setup, user).outcome, install_outcome::complete) << c.name;
    setup->log.close_setup_log();
    EXPECT_EQ(read_whole_file(log_folder + "uninstal"), "#!/bin/sh\n") << c.name;
    const std::string copy = log_folder + UNINSTALLER_WINDOW;
    if (c.copied == nullptr) {
      EXPECT_FALSE(fs::exists(copy)) << c.name;
    } else {
      EXPECT_EQ(read_whole_file(copy), c.copied) << c.name;
    }
  }
}

// ---- What is at the script's name -------------------------------------------

class ScriptAtALink : public SetupLogTest, public testing::WithParamInterface<bool> {};

// A link at the script's name is replaced; the file it points at is neither
// written nor made executable, and a dangling one creates nothing.
TEST_P(ScriptAtALink, ReplacesTheLinkItself) {
  const bool target_exists = GetParam();
  const std::string outside = temp.file("outside/notes.txt");
  fs::create_directories(temp.file("outside"));
  if (target_exists) write_whole_file(outside, "my notes\n");
  fs::create_directories(install);
  fs::create_symlink("../../outside/notes.txt", install + "uninstal.sh");
  configure({});
  ScriptedFrontend user;
  ASSERT_EQ(run_install(*setup, user).outcome, install_outcome::complete);

  EXPECT_FALSE(fs::is_symlink(install + "uninstal.sh"));
  EXPECT_EQ(script().back(), "'" + log_folder + "uninstal' \"$@\" -- 'UnInstal/Star Chart.log'");
  EXPECT_EQ(fs::exists(outside), target_exists);
  if (target_exists) {
    EXPECT_EQ(read_whole_file(outside), "my notes\n");
    EXPECT_EQ(fs::status(outside).permissions() & fs::perms::owner_exec, fs::perms::none);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, ScriptAtALink, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "ToAFileOutside" : "Dangling";
                         });

// ---- Long titles -----------------------------------------------------------

TEST_F(SetupLogTest, LongTitleInstalledTwiceNamesItsLogInFull) {
  // The longest title a line holds.
  const std::string title(246, 'T');
  ASSERT_TRUE(load({"apptitle=" + title, "installpath = " + install}));
  ASSERT_EQ(setup->config.get_app_title(), title);
  // Into two folders: two installs, two logs.
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      install = temp.file("Elsewhere") + "/";
      setup->config.set_install_path(install.c_str());
    }
    ScriptedFrontend user;
    install_result result = run_install(*setup, user);
    setup->log.close_setup_log();
    ASSERT_EQ(result.outcome, install_outcome::complete);
    ASSERT_FALSE(result.no_setup_log);
  }
  EXPECT_TRUE(fs::exists(log_folder + title + "a.log"));
  EXPECT_EQ(script().back(), "'" + log_folder + "uninstal' \"$@\" -- 'UnInstal/" + title + "a.log'");
}

// A title too long for a file name makes no log, and so no script, rather
// than one under a cut name.
TEST_F(SetupLogTest, TitleTooLongForAFileNameMakesNoLog) {
  ASSERT_TRUE(load({"installpath = " + install}));
  setup->config.set_app_title(std::string(252, 'T').c_str());
  std::string name = "stale";
  error_code = 0;
  EXPECT_FALSE(setup->log.open_setup_log(name));
  EXPECT_EQ(error_code, SETUP_ERR_LOG_NAME);
  EXPECT_EQ(name, "");

  ScriptedFrontend user;
  install_result result = run_install(*setup, user);
  EXPECT_EQ(result.outcome, install_outcome::complete);
  EXPECT_TRUE(result.no_setup_log);
  EXPECT_FALSE(fs::exists(install + "uninstal.sh"));
}

// ---- The title in file names -------------------------------------------------

struct title_case {
  const char* name;
  const char* title;
  const char* file_name;  // of the log and the shortcut
};

void PrintTo(const title_case& c, std::ostream* out) { *out << c.name; }

class TitleInFileNames : public SetupLogTest, public testing::WithParamInterface<title_case> {};

TEST_P(TitleInFileNames, StayInTheirFoldersAndShownTextsKeepTheTitle) {
  const title_case& c = GetParam();
  ASSERT_TRUE(load({std::string("apptitle=") + c.title, "installpath = " + install}));
  ScriptedFrontend user;
  install_result result = run_install(*setup, user);
  ASSERT_EQ(result.outcome, install_outcome::complete);
  EXPECT_FALSE(result.no_setup_log);
  ASSERT_TRUE(setup->shortcut.create_shortcut(programs.c_str()));
  setup->log.close_setup_log();

  const std::string log = log_folder + c.file_name + ".log";
  const std::string link = programs + "/" + c.file_name + ".desktop";
  lines logged = file_lines(log);
  ASSERT_EQ(logged.size(), 9u) << log;
  EXPECT_EQ(logged[0], std::string("; Setup log file for ") + c.title +
                           ".  Required for the uninstall.");
  EXPECT_EQ(logged[1], std::string("AppTitle=") + c.title);
  EXPECT_EQ(logged.back(), "MkFile=" + link);
  EXPECT_EQ(script().back(),
            "'" + log_folder + "uninstal' \"$@\" -- 'UnInstal/" + c.file_name + ".log'");
  EXPECT_EQ(file_lines(link)[2], std::string("Name=") + c.title);
  // Nothing else came of the title: no folder of it anywhere.
  EXPECT_EQ(files_below_temp(),
            (std::set<std::string>{source + "/setup.ini", log, log_folder + "uninstal",
                                   install + "uninstal.sh", link}));
}

INSTANTIATE_TEST_SUITE_P(
    Titles, TitleInFileNames,
    testing::Values(title_case{"Climbing", "../../victim/x", ".._.._victim_x"},
                    title_case{"Slash", "AC/DC", "AC_DC"},
                    title_case{"Empty", "", "Unknown"},
                    title_case{"Point", ".", "Unknown"},
                    title_case{"TwoPoints", "..", "Unknown"}),
    case_name());

}  // namespace
