/*
 * Checks the table that turns error codes into messages: how it is seeded, searched, filled up and
 * cleared. A lookup returns the first row with the code, so row order matters: library rows, then
 * runtime texts, then codes added by a program. Tests that add rows use an ERR_TYPE of their own,
 * so the global err_handler keeps its seeded contents for the tests that look at it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/generr.h"
#include "platform/runtime_errors.h"
#include "tests/support/log_capture.h"

namespace {

// The 16 library rows are code 0 and the fifteen codes 51 to 65.
const int SEEDED_ROWS = 16 + RUNTIME_ERROR_COUNT;

}  // namespace

TEST(ErrorTable, IsSeededWithTheLibraryRowsThenTheRuntimeTexts) {
  struct {
    int code;
    const char* message;
  } const library_rows[] = {
      {0, "No error generated."},
      {51, "Failed to open file!"},
      {52, "Could not read from file!"},
      {53, "Could not write to file!"},
      {54, "Not enough memory to allocate pointer!"},
      {55, "General array index overflow detected!"},
      {56, "Critical...Corrupt heap space detected!"},
      {57, "Maximum array index reached, could not add entry!"},
      {58, "Received invalid NULL pointer!"},
      {59, "Invalid input received!"},
      {60, "Cannot allocate more than UINT_MAX bytes at a time!"},
      {61, "Graphics mode related error."},
      {62, "Mouse related error."},
      {63, "Keyboard related error."},
      {64, "String bounds overflow!"},
      {65, "Received input that would result in an overflow!"},
  };
  // The default constructor seeds the table, so no other call is needed before it is read.
  ERR_TYPE table;
  ASSERT_EQ(table.num_errors, SEEDED_ROWS);
  // slot runs on through both loops, so the position of each row is checked along with its
  // contents.
  int slot = 0;
  for (const auto& row : library_rows) {
    EXPECT_EQ(table.errors[slot]->code, row.code);
    EXPECT_STREQ(table.errors[slot]->message, row.message);
    EXPECT_STREQ(table.get_error_msg(row.code), row.message);
    ++slot;
  }
  // The first runtime row, code 0, is at index 16. These rows are read by index and not by code,
  // because a code shared with a library row would find the library's message.
  for (int number = 0; number < RUNTIME_ERROR_COUNT; ++number, ++slot) {
    EXPECT_EQ(table.errors[slot]->code, number);
    EXPECT_STREQ(table.errors[slot]->message, runtime_error_text(number));
  }
  // Code 0 has two rows; the library's comes first.
  EXPECT_STREQ(table.get_error_msg(0), "No error generated.");
}

TEST(ErrorTable, GlobalTableIsSeededOnceBeforeMain) {
  EXPECT_TRUE(err_handler.initialized);
  EXPECT_EQ(err_handler.num_errors, SEEDED_ROWS);
  // A second call must change nothing; if it seeded again, each row would be there twice.
  err_handler.init_errors();
  EXPECT_EQ(err_handler.num_errors, SEEDED_ROWS);
}

TEST(ErrorTable, DuplicateCodeAddsARowButTheFirstMessageWins) {
  ERR_TYPE table;
  EXPECT_TRUE(table.add_error(51, "Another text"));
  EXPECT_EQ(table.num_errors, SEEDED_ROWS + 1);
  EXPECT_STREQ(table.get_error_msg(51), "Failed to open file!");
  // find_error() gives the row's index. Code 51 is still found at index 1, although the new row is
  // at index SEEDED_ROWS.
  EXPECT_EQ(table.find_error(51), 1);
}

TEST(ErrorTable, FullTableRefusesAndLogs) {
  LogCapture log;
  ERR_TYPE table;
  while (table.num_errors < MAX_ERRORS) ASSERT_TRUE(table.add_error(1000 + table.num_errors, "x"));
  // A marker value: a refused row is reported by the return value and the log, and error_code
  // stays as it was.
  error_code = 17;
  EXPECT_FALSE(table.add_error(5000, "one too many"));
  EXPECT_EQ(table.num_errors, MAX_ERRORS);
  EXPECT_EQ(table.find_error(5000), -1);
  EXPECT_EQ(error_code, 17);
  EXPECT_EQ(log.lines_after_opening(),
            std::vector<std::string>{"GENERR - add_error(): Maximum number of errors 150 exceeded!"});
}

TEST(ErrorTable, UnknownCodeGivesTheFixedTextAndALogLine) {
  LogCapture log;
  error_code = 3;
  // An unknown code gives a text and not null, so the result can be printed. Only a row that was
  // added with a null message gives null.
  EXPECT_STREQ(err_handler.get_error_msg(4242), "Specified Error code not found.");
  EXPECT_EQ(error_code, 3);
  EXPECT_EQ(log.lines_after_opening(), std::vector<std::string>{"Error code 4242 not found"});
}

TEST(ErrorTable, NullMessageIsKeptAsNull) {
  ERR_TYPE table;
  ASSERT_TRUE(table.add_error(700, nullptr));
  EXPECT_EQ(table.get_error_msg(700), nullptr);
}

TEST(ErrorTable, AfterClearingNothingIsFoundAndNothingIsSeededAgain) {
  ERR_TYPE table;
  // Clearing does not bring the table back to its unseeded state, so the row added below is the
  // only one.
  table.clear_errors();
  EXPECT_EQ(table.num_errors, 0);
  EXPECT_STREQ(table.get_error_msg(0), "Specified Error code not found.");
  EXPECT_TRUE(table.add_error(801, "Program code"));
  EXPECT_EQ(table.num_errors, 1);
  EXPECT_STREQ(table.get_error_msg(801), "Program code");
}

TEST(ErrorTable, EmptyTableSeedsItselfOnFirstAdd) {
  // This constructor leaves the table without rows. A lookup does not seed it, but the first
  // add_error() does so before it stores its own row, which therefore lands at index SEEDED_ROWS.
  // Codes registered during startup keep their place after the library's rows in this way.
  ERR_TYPE table{constant_init};
  EXPECT_EQ(table.find_error(51), -1);
  ASSERT_TRUE(table.add_error(901, "Setup code"));
  EXPECT_EQ(table.find_error(901), SEEDED_ROWS);
  EXPECT_STREQ(table.get_error_msg(51), "Failed to open file!");
}
