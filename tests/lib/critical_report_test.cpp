/*
 * Runs separate programs and compares their error stream, output and exit status with the expected
 * text, because a critical error ends the process that raises it and so cannot be raised inside
 * the test itself. For the report tests one program is started with a word that selects the
 * failure. Where the whole report matters, the expected text is put together from report_head(), a
 * system error line, and the message with its detail. The two startup tests run other programs,
 * which print the module registry and the error table as they stand when main() begins its work.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/genutil.h"
#include "platform/runtime_errors.h"
#include "tests/support/run_program.h"

namespace {

// The report's fixed head, up to the system error line, for a program whose
// current module is the registry's own.
std::string report_head(const std::string& module_line) {
  // module_line is passed without a line end; the line end and the blank line after it are added
  // here. The heap figures are fixed zeros, so a program that reports other figures fails each
  // comparison built on this head.
  return "Critical Error, Program Terminated!\n" + module_line + "\n\n" +
         "A critical error has occured and the program was terminated.  You may\n"
         "wish to record this error information along with conditions before the\n"
         "crash (what you were doing), system info (OS, config files) and send a\n"
         "bug report to the appropiate individuals.\n\n"
         "      Heap Status: OK\n"
         "      Used/Free/Total Memory: 0 / 0 / 0 bytes\n";
}

std::string genutil_line() {
  return std::string("   GENUTIL, v1.0 - 29 Nov 1998, ") + LIBRARY_AUTHOR_CONTACT;
}

// The first word of arguments selects the failure. A number or a path may follow it after a space,
// as in "system-error 2".
program_run report(const std::string& arguments) {
  return run_program(REPORT_PROGRAM, arguments);
}

}  // namespace

TEST(CriticalReport, CriticalErrorPrintsTheWholeReportAndFails) {
  program_run run = report("critical-error");
  // The whole stream is compared, so anything extra on it fails the test too. The detail is
  // printed on its own line, indented by four spaces.
  EXPECT_EQ(run.err, report_head(genutil_line()) +
                         "      No System Error Registered\n\n"
                         "Error Message: Not enough memory to allocate pointer!\n"
                         "    n=7\n\n");
  EXPECT_EQ(run.exit_status, 1);
  // The handler's line shows that the program leaves through exit(), which runs the registered
  // handlers, and not through abort(), which would skip them.
  EXPECT_EQ(run.out, "exit handler ran\n");
}

TEST(CriticalReport, PercentSignInTheDetailIsPrintedAsIs) {
  program_run run = report("percent-detail");
  // The file name holds "%d". If the finished detail were used as a format once more, printf would
  // look for an argument that nobody passed and the name would come out changed.
  EXPECT_NE(run.err.find("Error Message: Failed to open file!\n"
                         "    FILEUTIL - openfile (50%d off.sav, rb) failed\n\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.exit_status, 1);
}

TEST(CriticalReport, LongDetailIsCutTo255Characters) {
  program_run run = report("long-detail");
  // The indent does not count towards the 255. The line is 4 + 255 + 2 = 261 characters, and with
  // 256 letters the last 261 characters of the report would begin with only three spaces, so a cut
  // one letter too late is noticed as well.
  std::string detail_line = "    " + std::string(255, 'x') + "\n\n";
  // The sizes are unsigned: with a shorter report the subtraction below would wrap round and
  // substr() would throw.
  ASSERT_GE(run.err.size(), detail_line.size());
  EXPECT_EQ(run.err.substr(run.err.size() - detail_line.size()), detail_line);
  EXPECT_EQ(run.exit_status, 1);
}

TEST(CriticalReport, SystemErrorLineFollowsErrno) {
  // The cases sit on the edges of the runtime's text table. 0 means no error, RUNTIME_ERROR_COUNT
  // - 1 is the last number with a text, and RUNTIME_ERROR_COUNT is the first without one, so only
  // the number itself is printed.
  struct {
    int number;
    std::string line;
  } const cases[] = {
      {0, "      No System Error Registered\n\n"},
      {2, std::string("      System Error(2): ") + runtime_error_text(2) + "\n\n"},
      {RUNTIME_ERROR_COUNT - 1, "      System Error(" + std::to_string(RUNTIME_ERROR_COUNT - 1) +
                                    "): " + runtime_error_text(RUNTIME_ERROR_COUNT - 1) + "\n\n"},
      {RUNTIME_ERROR_COUNT, "      System Error: " + std::to_string(RUNTIME_ERROR_COUNT) + "\n\n"},
  };
  for (const auto& c : cases) {
    program_run run = report("system-error " + std::to_string(c.number));
    // A direct report with no format has no detail line.
    EXPECT_EQ(run.err, report_head(genutil_line()) + c.line +
                           "Error Message: Something broke\n\n\n")
        << "errno " << c.number;
    EXPECT_EQ(run.exit_status, 1);
  }
}

TEST(CriticalReport, WithoutCurrentModuleTheErrorModuleNamesItself) {
  // Only the module line changes in this case: it falls back to the error module's own name,
  // version and date. The message "None" has no detail, hence the three line ends.
  program_run run = report("no-current-entry");
  std::string fallback = std::string("   GENERR, v0.2a - 28 Nov 1998, ") + LIBRARY_AUTHOR_CONTACT;
  EXPECT_EQ(run.err, report_head(fallback) + "      No System Error Registered\n\n" +
                         "Error Message: None\n\n\n");
}

TEST(CriticalReport, FailedAllocationsEndTheProgramWithTheirOwnMessages) {
  // Both details name create_ptr(), but its sized and text forms fail with different messages, so
  // each needs its own run.
  program_run sized = report("allocation");
  EXPECT_NE(sized.err.find("Error Message: Could not allocate memory for pointer!\n"
                           "    GENMEM - create_ptr(): *temp_ptr (100)\n\n"),
            std::string::npos)
      << sized.err;
  EXPECT_EQ(sized.exit_status, 1);

  program_run text = report("string-allocation");
  EXPECT_NE(text.err.find("Error Message: Not enough memory to allocate pointer!\n"
                          "    GENMEM - create_ptr(): *temp_ptr (4)\n\n"),
            std::string::npos)
      << text.err;
  EXPECT_EQ(text.exit_status, 1);
}

TEST(CriticalReport, CriticalOpenNamesTheFileAndMode) {
  TempDir folder;
  program_run run = report("critical-open " + folder.file("missing.sav"));
  EXPECT_NE(run.err.find("Error Message: Failed to open file!\n    FILEUTIL - openfile (" +
                         folder.file("missing.sav") + ", rb) failed\n\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "exit handler ran\n");
}

TEST(CriticalReport, OpenLogIsClosedByTheExit) {
  TempDir folder;
  // The log is read after the program has ended, so its last line shows what the exit itself
  // wrote.
  program_run run = report("log-at-exit " + folder.file("run.log"));
  EXPECT_EQ(run.exit_status, 1);
  std::string log = read_whole_file(folder.file("run.log"));
  ASSERT_GE(log.size(), std::strlen("Closing log file...\n"));
  EXPECT_EQ(log.substr(log.size() - std::strlen("Closing log file...\n")),
            "Closing log file...\n")
      << log;
}

TEST(Startup, ProgramThatCallsNothingHasTheFiveModulesInOrder) {
  program_run run = run_program(EMPTY_PROGRAM, "");
  // The output is worth comparing only if the dump succeeded, since the program returns 1 when
  // dump_programs() fails.
  ASSERT_EQ(run.exit_status, 0);
  std::string expected = "5 Modules currently in use.\n";
  struct {
    const char* name;
    const char* version;
    const char* date;
    const char* author;
  } const modules[] = {
      {"GENUTIL", "1.0", "29 Nov 1998", LIBRARY_AUTHOR_CONTACT},
      {"FILEUTIL", "0.8", "29 November 1998", LIBRARY_AUTHOR},
      {"GENERR", "0.2a", "28 Nov 1998", LIBRARY_AUTHOR_CONTACT},
      {"GENMEM", "0.2a", "28 November 1998", LIBRARY_AUTHOR},
      {"GENSTRIN", "0.4b", "10 January 1999", LIBRARY_AUTHOR},
  };
  int number = 1;
  for (const auto& m : modules) {
    // Each module takes four lines and is numbered from 1 in the order of the registry, so a
    // change in registration order fails here.
    expected += "     " + std::to_string(number++) + ") Program: " + m.name + "\n" +
                "         Version: " + m.version + "\n" + "         Date: " + m.date + "\n" +
                "         Created By: " + m.author + "\n";
  }
  EXPECT_EQ(run.out, expected);
}

TEST(Startup, CodesRegisteredBeforeTheTableIsBuiltComeAfterTheSeededRows) {
  program_run run = run_program(STARTUP_PROGRAM, "");
  ASSERT_EQ(run.exit_status, 0);
  // The table holds 16 library rows and then one row for each runtime text. The program's two
  // codes follow, so the first of them has the index seeded and the total is seeded + 2.
  int seeded = 16 + RUNTIME_ERROR_COUNT;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "errors=" + std::to_string(seeded + 2) +
                " first-program-code-at=" + std::to_string(seeded));
  EXPECT_NE(run.out.find("5 Modules currently in use.\n     1) Program: GENUTIL\n"),
            std::string::npos);
}
