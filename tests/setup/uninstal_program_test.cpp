// The uninstaller as a user meets it: the Star Chart package installed with
// setup-cli into a home of its own, then removed through the script that the
// setup wrote, on a terminal or with --yes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "setup/engine/uninstall.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/folder_tree.h"
#include "tests/support/lines.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_run.h"

namespace fs = std::filesystem;

namespace {

const std::string QUESTION =
    "Remove Star Chart?\r\nThis removes the 6 files and 5 folders that its setup created; a "
    "folder that holds other files is kept. [y/N] ";

class UninstalProgramTest : public testing::Test {
 protected:
  TempDir temp;
  const fs::path package = temp.path() / "star chart";
  const fs::path home = temp.path() / "home";
  const std::string windows = (home / ".local/share").string();
  ScopedEnv home_env{"HOME", home.c_str()};
  ScopedEnv windows_env{"SETUP_WINDOWS_DIR", windows.c_str()};
  ScopedEnv system_env{"SETUP_SYSTEM_DIR", (home / ".local/lib").c_str()};
  ScopedEnv programs_env{"SETUP_PROGRAMS_DIR", (windows + "/applications").c_str()};
  // No window opens: the question goes to the terminal or nowhere.
  ScopedEnv display_env{"DISPLAY", nullptr};
  ScopedEnv wayland_env{"WAYLAND_DISPLAY", nullptr};
  fs::path saved_folder = fs::current_path();
  folder_tree before;

  void SetUp() override {
    fs::copy(STAR_CHART_PACKAGE, package, fs::copy_options::recursive);
    fs::create_directories(windows + "/applications");
    fs::create_directories(home / ".local/lib");
    write_whole_file((home / "notes.txt").string(), "the user's own");
    fs::current_path(package);
    before = tree_of(temp.path());
  }
  void TearDown() override { fs::current_path(saved_folder); }

  void install(const std::string& arguments = "") {
    program_run run = run_program(SETUP_CLI_PROGRAM, "--yes" + arguments);
    ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  }
  // A second install of the application, in a folder of its own.
  void install_elsewhere() { install(" --dir elsewhere"); }
  std::string script_elsewhere() const { return (package / "elsewhere/uninstal.sh").string(); }

  std::string script() const { return (package / "installed/Star Chart/uninstal.sh").string(); }
  std::string uninstaller() const { return windows + "/UnInstal/uninstal"; }

  terminal_run on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& typed) {
    return run_on_terminal(program, arguments, package.string(), {}, {{"[y/N] ", typed}});
  }
};

TEST_F(UninstalProgramTest, ScriptOnATerminalLeavesTheFoldersAsBefore) {
  install();
  ASSERT_NE(tree_of(temp.path()), before);
  terminal_run run = on_terminal(script(), {}, "y\n");
  EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << run.output;
  EXPECT_NE(run.output.find(QUESTION), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Star Chart has been removed."), std::string::npos) << run.output;
  EXPECT_EQ(tree_of(temp.path()), before);
}

TEST_F(UninstalProgramTest, ScriptsCommandWithYesLeavesTheFoldersAsBefore) {
  install();
  // The command of the script's last line, with --yes and the log's name in
  // two words.
  program_run run = run_program(uninstaller(), "--yes UnInstal/Star Chart.log");
  EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << run.out << run.err;
  EXPECT_EQ(run.out, "Star Chart has been removed.\n");
  EXPECT_EQ(tree_of(temp.path()), before);
}

TEST_F(UninstalProgramTest, NoOnTheTerminalRemovesNothing) {
  install();
  const folder_tree installed = tree_of(temp.path());
  terminal_run run = on_terminal(script(), {}, "n\n");
  EXPECT_EQ(run.exit_status, UNINSTALL_DECLINED) << run.output;
  EXPECT_EQ(tree_of(temp.path()), installed);
}

// Without overrides the setup makes the Windows, system and Programs
// folders only when something goes into them, and logs each it makes: an
// install and its uninstall leave an empty home empty, the system folder
// never made for a package that puts nothing there.
TEST_F(UninstalProgramTest, InstallAndUninstallInAnEmptyHomeLeaveItEmpty) {
  ScopedEnv no_windows{"SETUP_WINDOWS_DIR", nullptr};
  ScopedEnv no_system{"SETUP_SYSTEM_DIR", nullptr};
  ScopedEnv no_programs{"SETUP_PROGRAMS_DIR", nullptr};
  ScopedEnv no_data{"XDG_DATA_HOME", nullptr};
  fs::remove_all(home);
  fs::create_directories(home);
  before = tree_of(temp.path());
  program_run setup = run_program(SETUP_CLI_PROGRAM, "--yes");
  ASSERT_EQ(setup.exit_status, 0) << setup.out << setup.err;
  EXPECT_TRUE(fs::exists(windows + "/applications/Star Chart/Star Chart.desktop"));
  EXPECT_FALSE(fs::exists(home / ".local/lib"));
  program_run run = run_program(script(), "--yes");
  EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << run.out << run.err;
  EXPECT_EQ(tree_of(temp.path()), before);
  EXPECT_TRUE(fs::is_empty(home));
}

// A file of the user's that Overwrite replaced is kept beside the log, and
// the uninstall puts it back: the folders are as before, the user's file
// too.
TEST_F(UninstalProgramTest, AFileOfTheUsersThatOverwriteReplacedIsGivenBack) {
  const fs::path mine = package / "installed/Star Chart/chart.txt";
  fs::create_directories(mine.parent_path());
  write_whole_file(mine.string(), "the user's own chart");
  before = tree_of(temp.path());
  program_run setup = run_program(SETUP_CLI_PROGRAM, "--yes --overwrite overwrite");
  ASSERT_EQ(setup.exit_status, 0) << setup.out << setup.err;
  EXPECT_EQ(read_whole_file(mine.string()), read_whole_file((package / "chart.txt").string()));
  EXPECT_EQ(read_whole_file(windows + "/UnInstal/Star Chart.log.1.saved"), "the user's own chart");
  program_run run = run_program(script(), "--yes");
  EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << run.out << run.err;
  EXPECT_EQ(read_whole_file(mine.string()), "the user's own chart");
  EXPECT_EQ(tree_of(temp.path()), before);
}

// An unattended upgrade with a package whose files changed replaces the
// earlier install (no file skipped as another version, one log), and its
// uninstall leaves the folders as before either install.
TEST_F(UninstalProgramTest, AnUpgradeReplacesTheEarlierInstallAndItsUninstallTakesAll) {
  install();
  const std::string chart = (package / "chart.txt").string();
  const std::string first_chart = read_whole_file(chart);
  write_whole_file(chart, first_chart + "and a newer line of stars\n");
  install();
  EXPECT_EQ(read_whole_file((package / "installed/Star Chart/chart.txt").string()),
            read_whole_file(chart));
  EXPECT_TRUE(fs::exists(windows + "/UnInstal/Star Chart.log"));
  EXPECT_FALSE(fs::exists(windows + "/UnInstal/Star Charta.log"));
  program_run run = run_program(script(), "--yes");
  EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << run.out << run.err;
  EXPECT_EQ(run.out, "Star Chart has been removed.\n");
  write_whole_file(chart, first_chart);
  EXPECT_EQ(tree_of(temp.path()), before);
}

// A file the user changed after the install is the user's now: the
// uninstall keeps it and names it (status 1, as for any entry it keeps).
TEST_F(UninstalProgramTest, AFileChangedAfterTheInstallIsKept) {
  install();
  const fs::path readme = package / "installed/Star Chart/readme.txt";
  write_whole_file(readme.string(), "my notes on the chart");
  program_run run = run_program(script(), "--yes");
  EXPECT_EQ(run.exit_status, UNINSTALL_FAILED) << run.out << run.err;
  EXPECT_NE(run.err.find(readme.string() + " (it changed since the install)"), std::string::npos)
      << run.err;
  EXPECT_EQ(read_whole_file(readme.string()), "my notes on the chart");
  EXPECT_FALSE(fs::exists(package / "installed/Star Chart/chart.txt"));
}

// A file the user put into the install folder keeps that folder, and the
// setup log with the uninstaller's copy stays for another run: once the file
// has been moved away, the command the message gives removes the rest.
TEST_F(UninstalProgramTest, WhatStayedIsRemovedByASecondRun) {
  install();
  const fs::path mine = package / "installed/Star Chart/my chart.txt";
  write_whole_file(mine.string(), "mine");
  program_run first = run_program(uninstaller(), "--yes UnInstal/Star Chart.log");
  EXPECT_EQ(first.exit_status, UNINSTALL_FAILED) << first.out << first.err;
  const std::string kept = "The setup log " + windows +
                           "/UnInstal/Star Chart.log was kept, so that you can run the uninstall "
                           "again once these are dealt with:\n  ";
  const std::size_t at = first.err.find(kept);
  ASSERT_NE(at, std::string::npos) << first.err;
  const std::string command =
      first.err.substr(at + kept.size(), first.err.find('\n', at + kept.size()) - at - kept.size());
  EXPECT_TRUE(fs::exists(windows + "/UnInstal/Star Chart.log"));
  EXPECT_TRUE(fs::exists(uninstaller()));

  fs::remove(mine);
  program_run second = run_program("/bin/sh", "-c " + shell_word(command + " --yes"));
  EXPECT_EQ(second.exit_status, UNINSTALL_DONE) << command << "\n" << second.out << second.err;
  EXPECT_EQ(tree_of(temp.path()), before);
}

// Where the setup log folder cannot be made (a file holds its name), the log
// and the uninstaller's copy lie in the Windows folder itself; the uninstall
// takes both away again.
TEST_F(UninstalProgramTest, LogWithoutItsFolderLeavesTheFoldersAsBefore) {
  write_whole_file(windows + "/UnInstal", "in the way");
  before = tree_of(temp.path());
  install();
  ASSERT_TRUE(fs::exists(windows + "/Star Chart.log"));
  ASSERT_TRUE(fs::exists(windows + "/uninstal"));
  terminal_run run = on_terminal(script(), {}, "y\n");
  EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << run.output;
  EXPECT_EQ(tree_of(temp.path()), before);
}

// A display that takes connections and counts them; each is closed at once,
// which a probe of the display takes as no display.
class counting_display {
 public:
  counting_display() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // X display n listens on TCP port 6000 + n.
    for (number_ = 50; socket_ >= 0 && number_ < 100; ++number_) {
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + number_));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          ::listen(socket_, 8) == 0) {
        listening_ = true;
        break;
      }
    }
    if (listening_) thread_ = std::thread([this] { take_connections(); });
  }
  ~counting_display() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (socket_ >= 0) ::close(socket_);
  }
  counting_display(const counting_display&) = delete;
  counting_display& operator=(const counting_display&) = delete;

  bool listening() const { return listening_; }
  std::string name() const { return "127.0.0.1:" + std::to_string(number_); }
  int connections() const { return connections_; }

 private:
  void take_connections() {
    while (!stop_) {
      pollfd ready{socket_, POLLIN, 0};
      if (::poll(&ready, 1, 50) <= 0) continue;
      const int connection = ::accept(socket_, nullptr, nullptr);
      if (connection < 0) continue;
      ++connections_;
      ::close(connection);
    }
  }

  int socket_ = -1;
  int number_ = 0;
  bool listening_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

struct quiet_case {
  const char* name;
  std::string option;
};

void PrintTo(const quiet_case& c, std::ostream* out) { *out << c.name; }

class UninstalDisplayTest : public UninstalProgramTest,
                            public testing::WithParamInterface<quiet_case> {};

// With no window to show, the display is not even asked whether it is there.
TEST_P(UninstalDisplayTest, OptionWithoutAWindowLeavesTheDisplayAlone) {
  install();
  counting_display display;
  ASSERT_TRUE(display.listening());
  ScopedEnv display_env{"DISPLAY", display.name().c_str()};
  terminal_run run = on_terminal(uninstaller(), {GetParam().option, "UnInstal/Star Chart.log"},
                                 "y\n");
  EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << run.output;
  EXPECT_EQ(display.connections(), 0);
  EXPECT_EQ(tree_of(temp.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Options, UninstalDisplayTest,
                         testing::Values(quiet_case{"Yes", "--yes"}, quiet_case{"Text", "--text"}),
                         case_name());

TEST_F(UninstalProgramTest, NobodyToAskRemovesNothingAndSaysHowToRun) {
  install();
  const folder_tree installed = tree_of(temp.path());
  program_run run = run_program(script(), "");
  EXPECT_EQ(run.exit_status, UNINSTALL_FAILED);
  EXPECT_NE(run.err.find("\"uninstal --yes LOG\""), std::string::npos) << run.err;
  EXPECT_EQ(tree_of(temp.path()), installed);
}

// A display that is named but does not answer counts as none: the question
// then goes to the terminal, and Qt never gets to end the program.
TEST_F(UninstalProgramTest, UnreachableDisplayAsksOnTheTerminal) {
  ScopedEnv display{"DISPLAY", ":97"};
  install();
  terminal_run run = on_terminal(script(), {}, "y\n");
  EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << run.output;
  EXPECT_NE(run.output.find("Remove Star Chart?"), std::string::npos) << run.output;
  EXPECT_EQ(tree_of(temp.path()), before);
}

TEST_F(UninstalProgramTest, TwoInstallsRemovedLastFirst) {
  install();
  install_elsewhere();
  // The script names the second log; the first one's command follows.
  terminal_run second = on_terminal(script_elsewhere(), {}, "y\n");
  EXPECT_EQ(second.exit_status, UNINSTALL_DONE) << second.output;
  EXPECT_NE(second.output.find("Remove Star Chart?"), std::string::npos) << second.output;
  program_run first = run_program(uninstaller(), "--yes UnInstal/Star Chart.log");
  EXPECT_EQ(first.exit_status, UNINSTALL_DONE) << first.out << first.err;
  EXPECT_EQ(tree_of(temp.path()), before);
}

TEST_F(UninstalProgramTest, TwoInstallsRemovedFirstFirst) {
  install();
  install_elsewhere();
  program_run first = run_program(uninstaller(), "--yes UnInstal/Star Chart.log");
  EXPECT_EQ(first.exit_status, UNINSTALL_DONE) << first.out << first.err;
  program_run second = run_program(uninstaller(), "--yes UnInstal/Star Charta.log");
  EXPECT_EQ(second.exit_status, UNINSTALL_DONE) << second.out << second.err;
  EXPECT_EQ(tree_of(temp.path()), before);
}

// The script names the second log, which lists only what the second install
// created; its uninstall says that the first install stays, and the command
// it gives for that one removes the rest.
TEST_F(UninstalProgramTest, TwoInstallsScriptsCommandNamesTheFirstInstall) {
  install();
  install_elsewhere();
  // The script passes its arguments on.
  program_run second = run_program(script_elsewhere(), "--yes");
  EXPECT_EQ(second.exit_status, UNINSTALL_DONE) << second.out << second.err;
  // Not "Star Chart has been removed.": the first install is still there.
  EXPECT_EQ(second.out.rfind("This install of Star Chart has been removed.\n", 0), 0u)
      << second.out;
  const std::string other = "Another install of Star Chart has its own setup log: " + windows +
                            "/UnInstal/Star Chart.log. To remove it too: ";
  const std::size_t at = second.out.find(other);
  ASSERT_NE(at, std::string::npos) << second.out;
  const std::size_t from = at + other.size();
  const std::string command = second.out.substr(from, second.out.find('\n', from) - from);

  program_run first = run_program("/bin/sh", "-c " + shell_word(command));
  EXPECT_EQ(first.exit_status, UNINSTALL_DONE) << command << "\n" << first.out << first.err;
  EXPECT_EQ(first.out, "Star Chart has been removed.\n");
  EXPECT_EQ(tree_of(temp.path()), before);
}

#ifdef VIRTUAL_DISPLAY
// On a display that answers, where the question would otherwise be asked in
// a window that nobody here answers.
TEST_F(UninstalProgramTest, TextAsksOnTheTerminalWhenThereIsADisplay) {
  install();
  terminal_run run =
      run_on_terminal(VIRTUAL_DISPLAY, {uninstaller(), "--text", "UnInstal/Star Chart.log"},
                      package.string(), {}, {{"[y/N] ", "yes\n"}}, std::chrono::seconds(20));
  EXPECT_FALSE(run.timed_out) << run.output;
  EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << run.output;
  EXPECT_NE(run.output.find(QUESTION), std::string::npos) << run.output;
  EXPECT_EQ(tree_of(temp.path()), before);
}
#endif

#ifdef ANSWER_MESSAGE_BOXES
// The question in a window, answered on a virtual display: Alt+Y is Yes, and
// Return takes the default, No.
program_run answer_in_window(const std::string& key, const std::string& program) {
  return run_program(VIRTUAL_DISPLAY,
                     shell_word(ANSWER_MESSAGE_BOXES) + " 'Uninstall Star Chart' " + key +
                         " " + shell_word(program) + " UnInstal/Star Chart.log",
                     "LSAN_OPTIONS=suppressions=" + shell_word(WINDOW_LEAKS));
}

TEST_F(UninstalProgramTest, YesInTheWindowLeavesTheFoldersAsBefore) {
  install();
  program_run run = answer_in_window("alt+y", uninstaller());
  EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << run.out << run.err;
  EXPECT_EQ(run.out, "Star Chart has been removed.\n");
  EXPECT_EQ(tree_of(temp.path()), before);
}

TEST_F(UninstalProgramTest, DefaultInTheWindowRemovesNothing) {
  install();
  const folder_tree installed = tree_of(temp.path());
  program_run run = answer_in_window("Return", uninstaller());
  EXPECT_EQ(run.exit_status, UNINSTALL_DECLINED) << run.out << run.err;
  EXPECT_EQ(tree_of(temp.path()), installed);
}
#endif

struct refusal_case {
  const char* name;
  std::string arguments;
  int status;
  std::string told;  // on standard error
};

void PrintTo(const refusal_case& c, std::ostream* out) { *out << c.name; }

class UninstalRefusalTest : public UninstalProgramTest,
                            public testing::WithParamInterface<refusal_case> {};

TEST_P(UninstalRefusalTest, RemovesNothing) {
  const refusal_case& c = GetParam();
  install();
  const folder_tree installed = tree_of(temp.path());
  program_run run = run_program(UNINSTAL_PROGRAM, c.arguments);
  EXPECT_EQ(run.exit_status, c.status);
  EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
  EXPECT_EQ(tree_of(temp.path()), installed);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, UninstalRefusalTest,
    testing::Values(refusal_case{"NoLog", "--yes", UNINSTALL_BAD_ARGUMENTS, "no setup log named"},
                    refusal_case{"UnknownOption", "--all UnInstal/Star Chart.log",
                                 UNINSTALL_BAD_ARGUMENTS, "unknown option --all"},
                    refusal_case{"OptionWithAnEscapeSequence",
                                 shell_word("--all\x1b[31m") + " UnInstal/Star Chart.log",
                                 UNINSTALL_BAD_ARGUMENTS, "unknown option --all\\x1b[31m\n"},
                    refusal_case{"MissingLog", "--yes UnInstal/Star Chartb.log", UNINSTALL_FAILED,
                                 "Star Chartb.log is not there"},
                    refusal_case{"NotASetupLog", "--yes ../../../star chart/setup.ini",
                                 UNINSTALL_FAILED,
                                 "is not a setup log (line 1 is not the setup log's comment line). "
                                 "Nothing was removed."}),
    case_name());

}  // namespace

namespace {

// --help and --version need no log and remove nothing.
TEST(UninstalTextTest, HelpAndVersionAnswerWithoutALog) {
  const struct {
    const char* arguments;
    std::string out;
  } cases[] = {
      {"--help", "Usage: uninstal [--yes] [--text] [--help] [--version] LOG...\n\nRemoves"},
      {"--version", "uninstal 1."},
  };
  for (const auto& c : cases) {
    program_run run = run_program(UNINSTAL_PROGRAM, c.arguments);
    EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << c.arguments;
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
    EXPECT_EQ(run.err, "") << c.arguments;
  }
}

TEST(UninstalTextTest, ControlCharactersFromTheLogAreShownNotSent) {
  TempDir temp;
  const std::string log = temp.file("Star Chart.log");
  write_whole_file(log,
                   "; Setup log file for Star\x1b[2JChart.  Required for the uninstall.\n"
                   "AppTitle=Star\x1b[2JChart\nEMail=none\nMkFile=" +
                       temp.file("gone\x07.txt") + "\n");
  program_run run = run_program(UNINSTAL_PROGRAM, "--yes " + shell_word(log));
  EXPECT_EQ(run.exit_status, UNINSTALL_DONE) << run.err;
  EXPECT_EQ(run.out, "Star\\x1b[2JChart has been removed.\n");
}

}  // namespace
