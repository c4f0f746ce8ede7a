#include "setup/engine/uninstall_log.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dirs.h"
#include "platform/utf8_path.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string HEADER = "; Setup log file for Star Chart.  Required for the uninstall.\n";

// One row of the parsing table. A refused log fills detail and leaves entries empty, and a log
// that is read does the reverse.
struct log_case {
  const char* name;
  std::string text;
  log_problem problem;
  std::string detail;                 // for a log that is refused
  std::vector<logged_entry> entries;  // for a log that is read
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of log_case.
void PrintTo(const log_case& c, std::ostream* out) { *out << c.name; }

// Entries as texts that a failure message can show: "MkDir=/apps".
std::vector<std::string> lines_of(const std::vector<logged_entry>& entries) {
  std::vector<std::string> lines;
  for (const logged_entry& entry : entries) {
    std::string line = (entry.folder ? "MkDir=" : "MkFile=") + entry.path;
    if (entry.stamped)
      line += " (" + std::to_string(entry.size) + " " + std::to_string(entry.modified_ns) + ")";
    if (!entry.saved.empty()) line += " saved in " + entry.saved;
    lines.push_back(line);
  }
  return lines;
}

class LogReadingTest : public testing::TestWithParam<log_case> {};

TEST_P(LogReadingTest, ReadsOnlyTheSetupProgramsLines) {
  const log_case& c = GetParam();
  const log_reading reading = parse_uninstall_log(c.text);
  EXPECT_EQ(reading.problem, c.problem);
  // Compared for a log that is read too: there the detail must be empty.
  EXPECT_EQ(reading.detail, c.detail);
  // Title and contact can be fixed texts because each row that is read uses "Star Chart" and
  // "none"; a new row with other values would need fields for them.
  if (c.problem == log_problem::none) {
    EXPECT_EQ(reading.log.title, "Star Chart");
    EXPECT_EQ(reading.log.email, "none");
    EXPECT_EQ(lines_of(reading.log.entries), lines_of(c.entries));
  } else {
    EXPECT_TRUE(reading.log.entries.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Logs, LogReadingTest,
    testing::Values(log_case{"EntriesInOrder",
                             HEADER + "AppTitle=Star Chart\nEMail=none\nMkDir=/w/UnInstal/\n"
                                      "MkFile=/w/UnInstal/Star Chart.log\nMkDir=/apps\n"
                                      "MkFile=/apps/a=b.txt\n",
                             log_problem::none,
                             "",
                             {{true, "/w/UnInstal/"},
                              {false, "/w/UnInstal/Star Chart.log"},
                              {true, "/apps"},
                              {false, "/apps/a=b.txt"}}},
                    log_case{"WindowsLineEnds",
                             "; Setup log file for Star Chart.  Required for the uninstall.\r\n"
                             "AppTitle=Star Chart\r\nEMail=none\r\nMkFile=/apps/chart.txt\r\n",
                             log_problem::none,
                             "",
                             {{false, "/apps/chart.txt"}}},
                    log_case{"LastLineWithoutItsEnd",
                             HEADER + "AppTitle=Star Chart\nEMail=none\nMkDir=/apps",
                             log_problem::none,
                             "",
                             {{true, "/apps"}}},
                    log_case{"NothingInstalled",
                             HEADER + "AppTitle=Star Chart\nEMail=none\n",
                             log_problem::none,
                             "",
                             {}},
                    log_case{"Empty", "", log_problem::empty, "", {}},
                    log_case{"WithoutItsHeader",
                             "AppTitle=Star Chart\nEMail=none\nMkFile=/apps/chart.txt\n",
                             log_problem::not_a_setup_log,
                             "line 1 is not the setup log's comment line",
                             {}},
                    log_case{"AnotherComment",
                             "; a list of files\nAppTitle=Star Chart\nEMail=none\n",
                             log_problem::not_a_setup_log,
                             "line 1 is not the setup log's comment line",
                             {}},
                    log_case{"HeaderAlone",
                             HEADER,
                             log_problem::not_a_setup_log,
                             "line 2 is not \"AppTitle=...\"",
                             {}},
                    log_case{"WithoutTheContact",
                             HEADER + "AppTitle=Star Chart\nMkDir=/apps\n",
                             log_problem::not_a_setup_log,
                             "line 3 is not \"EMail=...\"",
                             {}},
                    log_case{"AnotherKey",
                             HEADER + "AppTitle=Star Chart\nEMail=none\nMkDir=/apps\nRmDir=/\n",
                             log_problem::not_a_setup_log,
                             "line 5 is neither \"MkDir=\" nor \"MkFile=\" nor \"RegKey=\"",
                             {}},
                    // A file's size and time, and where what it replaced
                    // was kept, follow its line; a log without them (an
                    // older one) reads as before.
                    log_case{"FilesWithTheirStampAndWhatTheyReplaced",
                             HEADER + "AppTitle=Star Chart\nEMail=none\nMkFile=/apps/a.txt\n"
                                      "Stamp=12 1700000000123456789\nSaved=/w/UnInstal/S.log.1.saved\n"
                                      "MkFile=/apps/b.txt\nMkFile=/apps/c.txt\nStamp=0 5\n",
                             log_problem::none,
                             "",
                             {{"/apps/a.txt", 12, 1700000000123456789, "/w/UnInstal/S.log.1.saved"},
                              {false, "/apps/b.txt"},
                              {"/apps/c.txt", 0, 5, ""}}},
                    log_case{"StampOfAFolder",
                             HEADER + "AppTitle=Star Chart\nEMail=none\nMkDir=/apps\nStamp=1 2\n",
                             log_problem::not_a_setup_log,
                             "line 5 is neither \"MkDir=\" nor \"MkFile=\" nor \"RegKey=\"",
                             {}},
                    log_case{"StampThatIsNotTwoNumbers",
                             HEADER + "AppTitle=Star Chart\nEMail=none\nMkFile=/a\nStamp=1 x\n",
                             log_problem::not_a_setup_log,
                             "line 5 is not \"Stamp=<size> <time>\"",
                             {}},
                    log_case{"BlankLine",
                             HEADER + "AppTitle=Star Chart\nEMail=none\n\nMkDir=/apps\n",
                             log_problem::not_a_setup_log,
                             "line 4 is neither \"MkDir=\" nor \"MkFile=\" nor \"RegKey=\"",
                             {}}),
    case_name());

// A Windows setup logs its entry in the list of programs among the files.
TEST(LogReading, KeepsTheKeysBelowTheUsersRegistryApart) {
  const log_reading reading = parse_uninstall_log(
      HEADER + "AppTitle=Star Chart\r\nEMail=none\r\nMkFile=C:\\Apps\\chart.exe\r\n"
               "RegKey=HKEY_CURRENT_USER\\Software\\Uninstall\\Star Chart\r\n"
               "MkFile=C:\\Menu\\Star Chart.lnk\r\n");
  ASSERT_EQ(reading.problem, log_problem::none) << reading.detail;
  EXPECT_EQ(reading.log.user_keys,
            std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\Uninstall\\Star Chart"});
  ASSERT_EQ(reading.log.entries.size(), 2u);
  EXPECT_EQ(reading.log.entries[1].path, "C:\\Menu\\Star Chart.lnk");
}

// One name goes through three states in turn: absent, an empty file, a folder. Each has its own
// log_problem and its own message.
TEST(LogFileTest, MissingEmptyAndFolderLogsAreToldApart) {
  TempDir temp;
  const std::string missing = temp.file("Star Chart.log");
  log_reading reading = read_uninstall_log(missing);
  EXPECT_EQ(reading.problem, log_problem::missing);
  EXPECT_EQ(log_problem_message(reading, missing),
            "The setup log " + missing +
                " is not there; it may have been moved or deleted since the setup.");

  write_whole_file(missing, "");
  reading = read_uninstall_log(missing);
  EXPECT_EQ(reading.problem, log_problem::empty);
  EXPECT_EQ(log_problem_message(reading, missing), "The setup log " + missing + " is empty.");

  // The empty file has to go first, as a folder cannot be created under a name that a file holds.
  std::filesystem::remove(missing);
  std::filesystem::create_directory(missing);
  reading = read_uninstall_log(missing);
  EXPECT_EQ(reading.problem, log_problem::unreadable);
  EXPECT_EQ(log_problem_message(reading, missing),
            "The setup log " + missing + " cannot be read: it is a folder.");
}

// A device or a pipe named as the log would be read without end, or wait
// for a writer that never comes. Windows' devices have names of their own,
// and no pipe lies in a folder there.
TEST(LogFileTest, ADeviceOrAPipeIsNoLog) {
#ifdef _WIN32
  const std::vector<std::string> names = {"NUL", "\\\\.\\NUL"};
#else
  TempDir temp;
  const std::string pipe = temp.file("Star Chart.log");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::vector<std::string> names = {"/dev/zero", pipe};
#endif
  for (const std::string& name : names) {
    const log_reading reading = read_uninstall_log(name);
    EXPECT_EQ(reading.problem, log_problem::unreadable) << name;
    EXPECT_EQ(log_problem_message(reading, name),
              "The setup log " + name + " cannot be read: it is not a regular file.");
  }
}

TEST(LogFileTest, ReadsTheLogFromItsFile) {
  TempDir temp;
  const std::string name = temp.file("Star Chart.log");
  write_whole_file(name, HEADER + "AppTitle=Star Chart\nEMail=stars@example.org\nMkDir=/apps\n");
  const log_reading reading = read_uninstall_log(name);
  // These assertions end the test before entries[0] is used on an empty list.
  ASSERT_EQ(reading.problem, log_problem::none);
  EXPECT_EQ(reading.log.email, "stars@example.org");
  ASSERT_EQ(reading.log.entries.size(), 1u);
  EXPECT_EQ(reading.log.entries[0].path, "/apps");
}

// One row of the path table. An empty windows stands for no known Windows folder, and an empty
// path for arguments from which no log name can be made.
struct argument_case {
  const char* name;
  std::vector<std::string> words;
  std::string windows;
  std::string path;
};

void PrintTo(const argument_case& c, std::ostream* out) { *out << c.name; }

class LogPathTest : public testing::TestWithParam<argument_case> {};

TEST_P(LogPathTest, JoinsTheWordsBelowTheWindowsFolder) {
  const argument_case& c = GetParam();
  EXPECT_EQ(log_path_from_arguments(c.words, c.windows), c.path);
}

// A log name with a blank may arrive as two words, so "UnInstal/Star" and "Chart.log" below "/w"
// give "/w/UnInstal/Star Chart.log". An absolute first word makes the Windows folder irrelevant.
// The row with the relative folder "w" takes current_path() when the table is built, before the
// tests run, so a test in the same program that changes the current folder has to restore it.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LogPathTest,
    testing::Values(
        argument_case{"OneWord", {"UnInstal/Chart.log"}, "/w", "/w/UnInstal/Chart.log"},
        argument_case{"WordsJoinedByBlanks",
                      {"UnInstal/Star", "Chart.log"},
                      "/w",
                      "/w/UnInstal/Star Chart.log"},
        argument_case{
            "WindowsFolderWithItsSeparator", {"Star Chart.log"}, "/w/", "/w/Star Chart.log"},
        argument_case{"Absolute", {"/logs/Star", "Chart.log"}, "/w", "/logs/Star Chart.log"},
        argument_case{"AbsoluteWithoutWindowsFolder", {"/logs/Chart.log"}, "", "/logs/Chart.log"},
        argument_case{"RelativeWindowsFolder",
                      {"Chart.log"},
                      "w",
                      (std::filesystem::current_path() / "w/Chart.log").string()},
        argument_case{"RelativeWithoutWindowsFolder", {"UnInstal/Chart.log"}, "", ""}),
    case_name());

// uninstal.bat names a log beyond ASCII with %XX for those bytes; a name
// that is there as written is taken as written.
TEST(LogPathTest, APercentEncodedNameStandsForTheLogThatIsThere) {
  TempDir temp;
  const std::string folder = temp.path().string();
  // By its UTF-8 name, which a narrow path would mangle on Windows.
  std::ofstream(path_from_utf8(folder + u8"/café Chart.log"));
  write_whole_file(temp.file("100%41.log"), "");
  struct {
    const char* word;
    const char* name;
  } const cases[] = {
      {"caf%C3%A9 Chart.log", u8"café Chart.log"},
      {"caf%c3%a9 Chart.log", u8"café Chart.log"},
      {"100%41.log", "100%41.log"},
      // Neither is there: the name as written, for the message.
      {"gone%C3%A9.log", "gone%C3%A9.log"},
  };
  // Made absolute in the system's form (Windows' separators there).
  for (const auto& one : cases)
    EXPECT_EQ(log_path_from_arguments({one.word}, folder), absolute_path(folder + "/" + one.name)) << one.word;
}

}  // namespace
