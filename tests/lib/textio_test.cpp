#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genmem.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/sparse_file.h"

namespace {

// A value no routine stores, to see whether a routine touched error_code.
constexpr std::int32_t UNTOUCHED = 4711;

// Streams over small texts, each in a file of its own, closed afterwards.
class TextStreams : public testing::Test {
 protected:
  void SetUp() override { error_code = UNTOUCHED; }
  // The streams are closed here, before the members and with them the temporary folder are
  // destroyed.
  void TearDown() override {
    for (std::FILE* stream : streams_) std::fclose(stream);
  }

  // The number of streams so far makes the file name unique, so one test may hold several. The
  // fixture owns the stream and closes it; a test must not. Binary mode keeps carriage returns as
  // they are.
  std::FILE* stream_of(const std::string& content) {
    std::string name = folder_.file("input" + std::to_string(streams_.size()));
    write_whole_file(name, content);
    std::FILE* stream = std::fopen(name.c_str(), "rb");
    EXPECT_NE(stream, nullptr);
    streams_.push_back(stream);
    return stream;
  }

  // What the reader left in the stream.
  static std::string rest(std::FILE* stream) {
    std::string text;
    // The character is kept as an int until it has been compared with EOF, so a byte of 255 does
    // not end the loop. The stream is used up afterwards, so this has to be the last look at it.
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
      text.push_back(static_cast<char>(c));
    return text;
  }

  TempDir folder_;
  std::vector<std::FILE*> streams_;
};

struct ReadCase {
  const char* input;
  // Counts characters without the terminator, so the buffer needs maxlen + 1 bytes.
  unsigned maxlen;
  int result;
  const char* stored;
  const char* left;  // what stays in the stream
};

// As a std::string the input is printed quoted, with its line breaks and tabs escaped; as a
// pointer it would come with its address.
void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << testing::PrintToString(std::string(c.input)) << " maxlen " << c.maxlen;
}

using TextReader = int (*)(std::FILE*, char*, unsigned);

// One reader over one case: what it stores, returns, leaves and logs.
class ReaderCases : public TextStreams, public testing::WithParamInterface<ReadCase> {
 protected:
  void expect_read(TextReader reader, const std::string& routine, const ReadCase& c) {
    LogCapture log;
    std::FILE* stream = stream_of(c.input);
    // For maxlen 5 the reader may use bytes 0 to 5, and byte 6 holds the '#'. The 'X' filling
    // means that a terminator must have come from the reader.
    std::vector<char> buffer(c.maxlen + 1, 'X');
    buffer.push_back('#');  // one byte beyond what the reader may touch

    EXPECT_EQ(reader(stream, buffer.data(), c.maxlen), c.result);
    EXPECT_STREQ(buffer.data(), c.stored);
    EXPECT_EQ(buffer.back(), '#');
    EXPECT_EQ(rest(stream), c.left);
    // A text that is too long is reported through the result and the log, not through error_code.
    EXPECT_EQ(error_code, UNTOUCHED);

    std::vector<std::string> expected_log;
    // READ_TOO_LONG is the one result that logs, and it does so even when exactly maxlen
    // characters were there and nothing was lost. For the other results the log must stay empty.
    if (c.result == READ_TOO_LONG)
      expected_log.push_back("FILEUTIL - " + routine + "(): Max string length exceeded, " +
                             std::to_string(c.maxlen) + "!");
    EXPECT_EQ(log.lines_after_opening(), expected_log);
  }
};

// ---- read_eol --------------------------------------------------------------

class ReadEol : public ReaderCases {};

TEST_P(ReadEol, StoresTheLineAndTellsHowItEnded) {
  expect_read(read_eol, "read_eol", GetParam());
}

// After maxlen stored characters the reader takes one more from the stream to find out how the
// line goes on, and drops it. Whether that is a newline or a letter, the result is READ_TOO_LONG;
// the end of the file alone changes it to READ_EOF.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadEol,
    testing::Values(
        // Too long: five stored, the sixth dropped, the rest left.
        ReadCase{"abcdefg\nnext", 5, READ_TOO_LONG, "abcde", "g\nnext"},
        // Exactly maxlen: nothing lost, the newline consumed, still 3.
        ReadCase{"abcde\nnext", 5, READ_TOO_LONG, "abcde", "next"},
        ReadCase{"abc\nnext", 5, READ_OK, "abc", "next"},
        ReadCase{"\nnext", 5, READ_OK, "", "next"},
        ReadCase{"last", 5, READ_EOF, "last", ""},
        // End of file right after maxlen characters wins over the length.
        ReadCase{"abcde", 5, READ_EOF, "abcde", ""},
        ReadCase{"", 5, READ_EOF, "", ""},
        // A carriage return is an ordinary character.
        ReadCase{"a\r\nb", 5, READ_OK, "a\r", "b"},
        // maxlen 0: an empty string and 3, unless the file ends first.
        ReadCase{"abc\n", 0, READ_TOO_LONG, "", "bc\n"},
        ReadCase{"\nnext", 0, READ_TOO_LONG, "", "next"},
        ReadCase{"", 0, READ_EOF, "", ""}));

// Whether a line that filled the buffer ended there, told without seeking.
struct limit_case {
  const char* input;
  // True when the character dropped at the limit was the newline, so that the next read starts on
  // a new line.
  bool ended_at_limit;
  const char* left;
};

void PrintTo(const limit_case& c, std::ostream* out) {
  *out << testing::PrintToString(std::string(c.input));
}

// All cases use a limit of 5 characters, so the inputs are built around the sixth.
class ReadEolAtTheLimit : public TextStreams, public testing::WithParamInterface<limit_case> {};

TEST_P(ReadEolAtTheLimit, TellsWhetherTheLineWentOn) {
  const limit_case& c = GetParam();
  std::FILE* stream = stream_of(c.input);
  char buffer[6];
  // Starts with the opposite of the expected value, so a flag that the reader does not set fails
  // the test.
  bool ended_at_limit = !c.ended_at_limit;
  // The result is the same for both kinds of line, which leaves the flag as the only way to decide
  // whether a rest must be skipped.
  EXPECT_EQ(read_eol(stream, buffer, 5, ended_at_limit), READ_TOO_LONG);
  EXPECT_EQ(ended_at_limit, c.ended_at_limit);
  EXPECT_EQ(rest(stream), c.left);
}

// In "abcd\r\nnext" the carriage return is the fifth stored character and the newline is the one
// dropped, so the line ended at the limit. In "abcdef\nnext" the dropped "f" leaves the newline
// behind, and a further read is needed to get past it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadEolAtTheLimit,
    testing::Values(limit_case{"abcde\nnext", true, "next"},
                    limit_case{"abcdef\nnext", false, "\nnext"},
                    limit_case{"abcdefg\nnext", false, "g\nnext"},
                    // The line end of a Windows file: the CR is the dropped
                    // character, the LF is left for the skipping read.
                    limit_case{"abcde\r\nnext", false, "\nnext"},
                    limit_case{"abcd\r\nnext", true, "next"}));

TEST_F(TextStreams, ReadEolGivesNoLimitForALineThatFits) {
  char buffer[6];
  // Starts as true to show that the flag is also written, to false, when the limit was not
  // reached.
  bool ended_at_limit = true;
  EXPECT_EQ(read_eol(stream_of("abc\n"), buffer, 5, ended_at_limit), READ_OK);
  EXPECT_FALSE(ended_at_limit);
}

// A folder opens for reading here, and every read of it fails: the readers
// end as at the end of the file, and say why.
TEST_F(TextStreams, ReadErrorEndsTheReadersWithTheReadError) {
#ifdef _WIN32
  GTEST_SKIP() << "a folder never opens as a stream on Windows";
#endif
  for (TextReader reader : {static_cast<TextReader>(read_eol), static_cast<TextReader>(read_word)}) {
    std::FILE* stream = std::fopen(folder_.path().string().c_str(), "r");
    ASSERT_NE(stream, nullptr);
    streams_.push_back(stream);
    char buffer[8] = "keep";
    error_code = UNTOUCHED;
    EXPECT_EQ(reader(stream, buffer, 7), READ_EOF);
    EXPECT_EQ(error_code, ERR_READ_FILE);
    EXPECT_STREQ(buffer, "");
  }
}

TEST_F(TextStreams, ReadEolWithoutBufferSkipsTheRestOfTheLine) {
  std::FILE* stream = stream_of("abcdefg\nnext\n");
  char buffer[6];
  // Stores "abcde", drops "f" and leaves "g" and the newline. The call without a buffer consumes
  // exactly that, so the third call begins at "next"; without it, the third would return "g" as a
  // line of its own.
  ASSERT_EQ(read_eol(stream, buffer, 5), READ_TOO_LONG);
  EXPECT_EQ(read_eol(stream, nullptr, 5), READ_OK);
  EXPECT_EQ(read_eol(stream, buffer, 5), READ_OK);
  EXPECT_STREQ(buffer, "next");
}

// With a null buffer the length of 0 is ignored: nothing is stored, so nothing can be too long,
// and the result tells just how the text ended.
TEST_F(TextStreams, ReadersWithoutBufferNeverReportALongText) {
  LogCapture log;
  EXPECT_EQ(read_eol(stream_of("a very long line\nx"), nullptr, 0), READ_OK);
  EXPECT_EQ(read_eol(stream_of("a very long line"), nullptr, 0), READ_EOF);
  EXPECT_EQ(read_word(stream_of("averylongword next"), nullptr, 0), READ_OK);
  EXPECT_EQ(read_word(stream_of("averylongword\n"), nullptr, 0), READ_NEWLINE);
  EXPECT_TRUE(log.lines_after_opening().empty());
}

TEST_F(TextStreams, NullStreamCountsAsEndOfFile) {
  char buffer[8] = "keep";
  EXPECT_EQ(read_eol(nullptr, buffer, 7), READ_EOF);
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
  // Reset because both readers store the same code; otherwise the second check would pass on the
  // first reader's value.
  error_code = UNTOUCHED;
  EXPECT_EQ(read_word(nullptr, buffer, 7), READ_EOF);
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
  EXPECT_STREQ(buffer, "keep");
}

// ---- read_word -------------------------------------------------------------

class ReadWord : public ReaderCases {};

TEST_P(ReadWord, StoresTheWordAndTellsHowItEnded) {
  expect_read(read_word, "read_word", GetParam());
}

// The character that ends a word is consumed with it, so "ab\tcd" leaves "cd". At the limit that
// character is dropped without being reported: "abcde\nh" gives READ_TOO_LONG, not READ_NEWLINE,
// and the caller does not learn that the line ended. The same holds for a newline met with maxlen
// 0.
INSTANTIATE_TEST_SUITE_P(
    Words, ReadWord,
    testing::Values(
        ReadCase{"  ab\tcd", 5, READ_OK, "ab", "cd"},
        ReadCase{"cd", 5, READ_EOF, "cd", ""},
        ReadCase{"ab\nnext", 5, READ_NEWLINE, "ab", "next"},
        // A newline while skipping blanks ends the call with an empty word.
        ReadCase{"\nnext", 5, READ_NEWLINE, "", "next"},
        ReadCase{" \t \nnext", 5, READ_NEWLINE, "", "next"},
        ReadCase{"   ", 5, READ_EOF, "", ""},
        ReadCase{"abcdefg h", 5, READ_TOO_LONG, "abcde", "g h"},
        ReadCase{"abcde h", 5, READ_TOO_LONG, "abcde", "h"},
        ReadCase{"abcde\nh", 5, READ_TOO_LONG, "abcde", "h"},
        ReadCase{"abc", 0, READ_TOO_LONG, "", "bc"},
        ReadCase{"\nnext", 0, READ_TOO_LONG, "", "next"},
        ReadCase{"", 0, READ_EOF, "", ""}));

TEST_F(TextStreams, ReadWordStepsThroughALine) {
  std::FILE* stream = stream_of("  key\t= value\nnext");
  char word[16];
  std::vector<std::string> words;
  int result = READ_OK;
  // The last word of a line arrives together with READ_NEWLINE, so each word is stored before the
  // result is tested; a loop that stored on READ_OK alone would lose "value".
  while (result == READ_OK) {
    result = read_word(stream, word, 15);
    words.emplace_back(word);
  }
  EXPECT_EQ(result, READ_NEWLINE);
  EXPECT_EQ(words, (std::vector<std::string>{"key", "=", "value"}));
  EXPECT_EQ(rest(stream), "next");
}

TEST_F(TextStreams, ReadWordWithoutBufferSkipsOneWord) {
  std::FILE* stream = stream_of("  averylongword next");
  // The limit of 3 has no effect without a buffer: the whole word is skipped, along with the blank
  // after it.
  EXPECT_EQ(read_word(stream, nullptr, 3), READ_OK);
  EXPECT_EQ(rest(stream), "next");
}

// ---- Whole files -----------------------------------------------------------

class WholeFiles : public testing::Test {
 protected:
  void SetUp() override { error_code = UNTOUCHED; }
  std::string file(const std::string& name) const { return folder_.file(name); }
  TempDir folder_;
};

TEST_F(WholeFiles, ReadFileGivesTheBytesAndATerminator) {
  // The explicit length of 6 is needed because the text contains a zero byte, at which the plain
  // constructor would stop.
  const std::string content("a\0b\r\n\xff", 6);
  // Both readers give the same bytes: read_textfile converts no line ends, and a zero byte does
  // not end the data.
  for (auto reader : {read_file, read_textfile}) {
    write_whole_file(file("data.bin"), content);
    char* buffer = reader(file("data.bin").c_str());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(buffer, content.size()), content);
    EXPECT_EQ(buffer[content.size()], '\0');
    EXPECT_EQ(error_code, UNTOUCHED);
    // The buffer belongs to the caller, who gives it back with release_ptr.
    release_ptr(buffer);
  }
}

// An empty file is a success with a buffer to release, which sets it apart from the null of a
// failure.
TEST_F(WholeFiles, ReadFileOfAnEmptyFileGivesOneZeroByte) {
  write_whole_file(file("empty"), "");
  char* buffer = read_file(file("empty").c_str());
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(error_code, UNTOUCHED);
  release_ptr(buffer);
}

TEST_F(WholeFiles, ReadFileOfAMissingFileIsAnOpenFailure) {
  LogCapture log;
  std::string missing = file("missing");
  EXPECT_EQ(read_file(missing.c_str()), nullptr);
  EXPECT_EQ(error_code, ERR_OPEN_FILE);
  std::vector<std::string> messages = log.lines_after_opening();
  // An ASSERT, since the next line would read past the end of a shorter list.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Attempting to open file '" + missing + "' in mode 'rb'");
}

TEST_F(WholeFiles, ShortReadIsLoggedAndTheDataStillReturned) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no files that claim more bytes than they hold";
#endif
  // Files of the kernel's object folder claim 4096 bytes and hold fewer.
  const char* short_file = "/sys/kernel/uevent_seqnum";
  if (get_filesize(short_file) != 4096) GTEST_SKIP() << short_file << " does not fit";
  LogCapture log;
  char* buffer = read_textfile(short_file);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(error_code, ERR_READ_FILE);
  std::size_t got = std::strlen(buffer);
  EXPECT_GT(got, 0u);
  std::vector<std::string> messages = log.lines_after_opening();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "FILEUTIL - read_file(): Expected 4096 bytes but read only " +
                             std::to_string(got) + "!");
  release_ptr(buffer);
}

TEST_F(WholeFiles, FileBeyondFourGigabytesIsRefused) {
  std::string huge = file("huge");
  write_whole_file(huge, "");
  make_sized_file(huge, (std::uintmax_t{1} << 32) + 10);
  struct Reader {
    char* (*read)(const char*);
    const char* name;
  };
  for (Reader reader : {Reader{read_file, "read_file"}, Reader{read_textfile, "read_textfile"}}) {
    LogCapture log;
    error_code = UNTOUCHED;
    EXPECT_EQ(reader.read(huge.c_str()), nullptr);
    EXPECT_EQ(error_code, ERR_OVER_UINT_MAX);
    std::vector<std::string> messages = log.lines_after_opening();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], std::string("FILEUTIL - ") + reader.name +
                               "(): File larger than 4294967295 in size specified!");
  }
}

TEST_F(WholeFiles, SizeThatDoesNotFitThirtyTwoBitsIsAFailure) {
  std::string big = file("big");
  write_whole_file(big, "");
  make_sized_file(big, std::uintmax_t{1} << 31);
  EXPECT_EQ(get_filesize(big.c_str()), -1);
  std::FILE* stream = std::fopen(big.c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(get_filesize(stream), -1);
  std::fclose(stream);
}

TEST_F(WholeFiles, GetFilesizeOfAStreamKeepsItsPosition) {
  write_whole_file(file("ten"), "0123456789");
  std::FILE* stream = std::fopen(file("ten").c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  // A starting position other than the beginning or the end shows that the stream is put back
  // where it was, not merely rewound.
  std::fseek(stream, 3, SEEK_SET);
  EXPECT_EQ(get_filesize(stream), 10);
  EXPECT_EQ(std::ftell(stream), 3);
  EXPECT_EQ(std::fgetc(stream), '3');
  std::fclose(stream);
  EXPECT_EQ(error_code, UNTOUCHED);

  // The cast chooses the overload for streams, since a bare null would fit the one for names as
  // well.
  EXPECT_EQ(get_filesize(static_cast<std::FILE*>(nullptr)), -1);
  EXPECT_EQ(error_code, ERR_NULL_POINTER);
}

// Asking about a missing file or a folder is a normal question here, so the answers are -1 and
// false, without a code or a message.
TEST_F(WholeFiles, NamedFileTestsLogNothingAndLeaveErrorCodeAlone) {
  write_whole_file(file("ten"), "0123456789");
  LogCapture log;
  EXPECT_EQ(get_filesize(file("ten").c_str()), 10);
  EXPECT_EQ(get_filesize(file("missing").c_str()), -1);
  EXPECT_TRUE(file_exists(file("ten").c_str()));
  EXPECT_FALSE(file_exists(file("missing").c_str()));
  std::filesystem::create_directory(file("folder"));
  EXPECT_FALSE(file_exists(file("folder").c_str()));
  EXPECT_EQ(get_filesize(file("folder").c_str()), -1);
  EXPECT_EQ(error_code, UNTOUCHED);
  EXPECT_TRUE(log.lines_after_opening().empty());
}

// The old content is longer than the new, so bytes left behind by a missing truncation would show
// up at the end. A null text counts as empty and still leaves a file of length 0.
TEST_F(WholeFiles, WriteTextfileReplacesTheFile) {
  write_whole_file(file("out.txt"), "an older and longer content");
  EXPECT_TRUE(write_textfile(file("out.txt").c_str(), "line 1\nline 2\n"));
  EXPECT_EQ(read_whole_file(file("out.txt")), "line 1\nline 2\n");
  EXPECT_TRUE(write_textfile(file("out.txt").c_str(), nullptr));
  EXPECT_TRUE(std::filesystem::exists(file("out.txt")));
  EXPECT_EQ(read_whole_file(file("out.txt")), "");
  EXPECT_EQ(error_code, UNTOUCHED);
}

TEST_F(WholeFiles, WriteTextfileIntoAMissingFolderFails) {
  EXPECT_FALSE(write_textfile(file("no/such/folder.txt").c_str(), "text"));
  EXPECT_EQ(error_code, ERR_OPEN_FILE);
}

TEST_F(WholeFiles, WriteTextfileReportsAFullDisk) {
#ifdef _WIN32
  // Windows has no device that fails every write; Wine shows Linux's through
  // its drive of the root folder, which is no Windows behaviour.
  GTEST_SKIP() << "no full device on Windows";
#endif
  const char* full = "/dev/full";  // every write fails with "no space left"
  if (!file_exists(full)) GTEST_SKIP() << full << " is not there";
  {
    // Larger than the stream's buffer: the write itself comes up short.
    LogCapture log;
    std::string text(1 << 16, 'x');
    EXPECT_FALSE(write_textfile(full, text.c_str()));
    EXPECT_EQ(error_code, ERR_WRITE_FILE);
    std::vector<std::string> messages = log.lines_after_opening();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind("FILEUTIL - write_textfile(): Wrote only ", 0), 0u);
    EXPECT_NE(messages[1].find(" bytes but expected 65536!"), std::string::npos);
  }
  {
    // Small enough for the buffer: the failure shows only when it is closed.
    LogCapture log;
    error_code = UNTOUCHED;
    EXPECT_FALSE(write_textfile(full, "short"));
    EXPECT_EQ(error_code, ERR_WRITE_FILE);
    std::vector<std::string> messages = log.lines_after_opening();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "FILEUTIL - write_textfile(): Could not finish writing '/dev/full'!");
  }
}

}  // namespace
