#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "lib/generr.h"
#include "setup/setuperr.h"
#include "tests/setup/setup_fixture.h"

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
    ASSERT_TRUE(setup->create_shortcut((programs + "/Star Chart").c_str()));
    setup->close_setup_log();
  }

  lines script() { return file_lines(install + "uninstal.sh"); }

  std::set<std::string> files_below_temp() {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(temp.path()))
      if (entry.is_regular_file()) found.insert(entry.path().string());
    return found;
  }
};

TEST_F(SetupLogTest, ExampleLeavesTheLogTheScriptTheFilesAndTheShortcut) {
  install_star_chart();
  EXPECT_EQ(file_lines(log_folder + "Star Chart.log"),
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
                   "'" + log_folder + "uninstal' 'UnInstal/Star Chart.log'"}));
  EXPECT_EQ(files_below_temp(),
            (std::set<std::string>{source + "/setup.ini", source + "/chart.exe",
                                   source + "/chartctl.dll", log_folder + "Star Chart.log",
                                   install + "uninstal.sh", install + "chart.exe",
                                   system + "/chartctl.dll",
                                   programs + "/Star Chart/Star Chart.desktop"}));
  // The script can be run as it is.
  fs::perms mode = fs::status(install + "uninstal.sh").permissions();
  EXPECT_NE(mode & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(SetupLogTest, SecondInstallWritesTheNextNameWithoutTheFolderLine) {
  install_star_chart();
  fs::remove_all(apps);
  fs::remove_all(programs + "/Star Chart");
  fs::remove(system + "/chartctl.dll");
  install_star_chart();
  lines second = file_lines(log_folder + "Star Charta.log");
  ASSERT_GE(second.size(), 4u);
  EXPECT_EQ(second[3], "MkFile=" + log_folder + "Star Charta.log");
  EXPECT_EQ(second[4], "MkDir=" + apps);
  EXPECT_EQ(script().back(), "'" + log_folder + "uninstal' 'UnInstal/Star Charta.log'");
}

TEST_F(SetupLogTest, WithAllTwentySixNamesTakenThereIsNoLog) {
  fs::create_directories(log_folder);
  write_whole_file(log_folder + "Star Chart.log", "old");
  for (char letter = 'a'; letter <= 'y'; ++letter)
    write_whole_file(log_folder + "Star Chart" + letter + ".log", "old");
  configure({});

  char name[SETUP_LOG_NAME_SIZE];
  error_code = 0;
  EXPECT_FALSE(setup->open_setup_log(name, sizeof name));
  EXPECT_EQ(error_code, SETUP_ERR_LOG_NAME);
  EXPECT_STREQ(name, "UnInstal/");
  EXPECT_FALSE(fs::exists(log_folder + "Star Chartz.log"));
  error_code = 0;
  EXPECT_FALSE(setup->write_log_entry("MkDir", "/somewhere"));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);

  ScriptedFrontend user;
  EXPECT_EQ(run_install(*setup, user).outcome, install_outcome::complete);
  EXPECT_EQ(script().back(), "'" + log_folder + "uninstal' 'UnInstal/'");
  EXPECT_EQ(read_whole_file(log_folder + "Star Charty.log"), "old");
}

TEST_F(SetupLogTest, LogGoesIntoTheWindowsFolderWhenItsFolderCannotBeMade) {
  write_whole_file(windows + "/UnInstal", "in the way");
  configure({});
  std::string log = open_log();
  EXPECT_EQ(log, windows + "/Star Chart.log");
  EXPECT_EQ(file_lines(log),
            (lines{"; Setup log file for Star Chart.  Required for the uninstall.",
                   "AppTitle=Star Chart", "EMail=none", "MkFile=" + windows + "/Star Chart.log"}));
  ASSERT_TRUE(setup->create_path(install_folder.c_str()));
  EXPECT_TRUE(setup->write_uninstall("Star Chart.log"));
  EXPECT_EQ(script().back(), "'" + windows + "/uninstal' 'Star Chart.log'");
}

TEST_F(SetupLogTest, EMailIsLogged) {
  ASSERT_TRUE(load({"apptitle = Star Chart", "email = chart@example.org"}));
  std::string log = open_log();
  EXPECT_EQ(file_lines(log)[2], "EMail=chart@example.org");
}

TEST_F(SetupLogTest, LogThatCannotBeOpenedFailsWith51AndKeepsItsName) {
  // A title that names a folder that is not there.
  ASSERT_TRUE(load({"apptitle = Star/Chart"}));
  char name[SETUP_LOG_NAME_SIZE];
  error_code = 0;
  EXPECT_FALSE(setup->open_setup_log(name, sizeof name));
  EXPECT_EQ(error_code, ERR_OPEN_FILE);
  EXPECT_STREQ(name, "UnInstal/Star/Chart.log");
}

TEST_F(SetupLogTest, LogEntriesNeedAKeyAValueAndAnOpenLog) {
  open_log();
  for (auto [key, value] : {std::pair<const char*, const char*>{nullptr, "v"}, {"MkDir", nullptr}}) {
    error_code = 0;
    EXPECT_FALSE(setup->write_log_entry(key, value));
    EXPECT_EQ(error_code, ERR_NULL_POINTER);
  }
  EXPECT_TRUE(setup->write_log_entry("MkDir", "/x"));
  setup->close_setup_log();
  EXPECT_EQ(setup->setup_log, nullptr);
  error_code = 0;
  EXPECT_FALSE(setup->write_log_entry("MkDir", "/x"));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

TEST_F(SetupLogTest, NoWindowsFolderMeansNoLogAndNoScript) {
  forget_folder(setup->windows_dir);
  char name[SETUP_LOG_NAME_SIZE];
  error_code = 0;
  EXPECT_FALSE(setup->open_setup_log(name, sizeof name));
  EXPECT_EQ(error_code, SETUP_ERR_WINDOWS_PATH);
  error_code = 0;
  EXPECT_FALSE(setup->write_uninstall("UnInstal/Unknown.log"));
  EXPECT_EQ(error_code, SETUP_ERR_WINDOWS_PATH);
  EXPECT_FALSE(setup->write_uninstall(nullptr));
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

TEST_F(SetupLogTest, ScriptIntoAMissingFolderFailsWith51) {
  ASSERT_TRUE(load({"installpath = " + install}));
  error_code = 0;
  EXPECT_FALSE(setup->write_uninstall("UnInstal/Unknown.log"));
  EXPECT_EQ(error_code, ERR_OPEN_FILE);
}

// The uninstaller beside the log, started by the script with the log's name
// as one word, whatever the title holds.
TEST_F(SetupLogTest, ScriptStartsTheCopiedUninstallerWithTheLogName) {
  const std::string title = "Bob's $HOME \"Chart\" `x` \\ 100%";
  const std::string arguments = temp.file("arguments");
  source_file("uninstal", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                              arguments + "'\n");
  fs::permissions(source + "/uninstal", fs::perms(0755));
  ASSERT_TRUE(load({"apptitle = " + title, "installpath = " + install}));
  std::string log = open_log();
  ASSERT_TRUE(setup->create_path(install_folder.c_str()));
  EXPECT_TRUE(setup->write_uninstall(("UnInstal/" + title + ".log").c_str()));

  EXPECT_EQ(read_whole_file(log_folder + "uninstal"), read_whole_file(source + "/uninstal"));
  EXPECT_EQ(fs::status(log_folder + "uninstal").permissions(), fs::perms(0755));
  // The uninstaller's copy has no line of its own.
  EXPECT_EQ(logged_after_opening(log),
            (lines{"MkDir=" + apps, "MkDir=" + install_folder, "MkFile=" + install + "uninstal.sh"}));
  std::string command = "'" + install + "uninstal.sh'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(file_lines(arguments), lines{"UnInstal/" + title + ".log"});
}

TEST_F(SetupLogTest, UninstallerThatCannotBeCopiedFailsWith905) {
  source_file("uninstal", "program");
  fs::create_directories(log_folder + "uninstal/in the way");
  ASSERT_TRUE(load({"installpath = " + install}));
  ASSERT_TRUE(setup->create_path(install_folder.c_str()));
  error_code = 0;
  EXPECT_FALSE(setup->write_uninstall("UnInstal/Unknown.log"));
  EXPECT_EQ(error_code, SETUP_ERR_COPY);
  EXPECT_EQ(script().size(), 4u);
}

}  // namespace
