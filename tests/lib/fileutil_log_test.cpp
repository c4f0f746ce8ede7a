#include <filesystem>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genutil.h"
#include "tests/support/log_capture.h"

using lines = std::vector<std::string>;

TEST(LogFile, OffByDefaultAndSilent) {
  // This holds only while no earlier test has left a log open in this process.
  ASSERT_FALSE(log_enabled);
  EXPECT_FALSE(write_log("nothing %d", 1));
  close_log();  // nothing to close
  EXPECT_EQ(log_file, nullptr);
}

TEST(LogFile, OpeningWritesTheHeaderAndModuleList) {
  LogCapture log;
  ASSERT_TRUE(log_enabled);
  std::string raw = read_whole_file(log.name());
  // Time-stamped lines carry hh:mm:ss; the module list has no stamp.
  EXPECT_TRUE(std::regex_search(raw, std::regex("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9] - Opened")));
  lines all = log.lines();
  ASSERT_GE(all.size(), 24u);
  const std::string opening = "Opened Log File " + log.name() + " on ";
  ASSERT_EQ(all[0].substr(0, opening.size()), opening);
  EXPECT_TRUE(std::regex_match(all[0].substr(opening.size()),
                               std::regex("[01][0-9]/[0-3][0-9]/[0-9][0-9]")))
      << all[0];
  EXPECT_EQ(all[1], "5 Modules currently in use.");
  EXPECT_EQ(all[2], "     1) Program: GENUTIL");
  EXPECT_EQ(all[21], "         Created By: " + std::string(LIBRARY_AUTHOR));
  EXPECT_EQ(all[22], "Heap is OK");
  EXPECT_EQ(all[23], "Used/Free/Total Memory: 0/0/0 bytes");
  EXPECT_EQ(all.size(), 24u);
}

TEST(LogFile, EachLineIsOnDiskWhenWriteLogReturns) {
  LogCapture log;
  EXPECT_TRUE(write_log("value %d of %s", 7, "seven"));
  // The file is read while the log is still open, so the line must already have left the stream's
  // buffer.
  EXPECT_EQ(log.lines_after_opening(), lines{"value 7 of seven"});
  EXPECT_TRUE(write_log(nullptr));  // writes nothing, not even the stamp
  EXPECT_EQ(log.lines_after_opening(), lines{"value 7 of seven"});
}

TEST(LogFile, ClosingWritesTheClosingLines) {
  LogCapture log;
  close_log();
  EXPECT_FALSE(log_enabled);
  EXPECT_EQ(log_file, nullptr);
  EXPECT_EQ(log.lines_after_opening(),
            (lines{"Heap is OK", "Used/Free/Total Memory: 0/0/0 bytes", "Closing log file..."}));
  EXPECT_FALSE(write_log("after closing"));
}

TEST(LogFile, OpeningASecondLogClosesTheFirst) {
  LogCapture first;
  // Opening this log is what closes the first one; no close_log() is called in between.
  LogCapture second;
  EXPECT_EQ(first.lines_after_opening(),
            (lines{"Heap is OK", "Used/Free/Total Memory: 0/0/0 bytes", "Closing log file..."}));
  lines now = second.lines();
  ASSERT_FALSE(now.empty());
  EXPECT_EQ(now[0].rfind("Opened Log File " + second.name(), 0), 0u) << now[0];
  // Opening a log leaves no "Attempting" line, unlike a call of openfile().
  for (const std::string& line : now) EXPECT_EQ(line.find("Attempting"), std::string::npos);
}

TEST(LogFile, LogThatCannotBeCreatedLeavesLoggingOff) {
  TempDir folder;
  // Cleared so that a code left by an earlier test cannot pass for the one expected below.
  error_code = 0;
  // The parent folders do not exist, so the file cannot be created.
  EXPECT_FALSE(open_log(folder.file("no/such/folder/x.log").c_str()));
  EXPECT_EQ(error_code, ERR_OPEN_FILE);
  EXPECT_FALSE(log_enabled);
}

TEST(OpenFile, OpensAndLogsTheAttempt) {
  LogCapture log;
  TempDir folder;
  std::string name = folder.file("data.bin");
  write_whole_file(name, "abc");
  std::FILE* stream = openfile(name.c_str(), "rb", false);
  ASSERT_NE(stream, nullptr);
  // The caller owns the stream and closes it with fclose(), which adds no line to the log.
  std::fclose(stream);
  EXPECT_EQ(log.lines_after_opening(),
            lines{"Attempting to open file '" + name + "' in mode 'rb'"});
}

// A missing file, and a folder, which the C library here opens for reading
// although no read of it can succeed.
class OpenFileFailure : public testing::TestWithParam<const char*> {};

TEST_P(OpenFileFailure, FailsWithCode51AndTwoLogLines) {
  LogCapture log;
  TempDir folder;
  // The folder is made for both parameters; "missing.sav" still names nothing.
  std::filesystem::create_directory(folder.file("folder"));
  std::string name = folder.file(GetParam());
  error_code = 0;
  EXPECT_EQ(openfile(name.c_str(), "rb", false), nullptr);
  EXPECT_EQ(error_code, ERR_OPEN_FILE);
  // The attempt is logged before the outcome is known, so a failure leaves two lines, the second
  // indented and carrying the heap state.
  EXPECT_EQ(log.lines_after_opening(),
            (lines{"Attempting to open file '" + name + "' in mode 'rb'",
                   "     Failed to open file '" + name + "'  (Mem=0, Heap is OK)"}));
}

INSTANTIATE_TEST_SUITE_P(Names, OpenFileFailure, testing::Values("missing.sav", "folder"));
