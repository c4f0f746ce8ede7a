#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lib/fileutil.h"
#include "lib/generr.h"

namespace {

// A temporary stream holding the bytes, positioned at the start.
std::FILE* stream_of(const std::string& bytes) {
  // The caller closes the stream, and with that the file is gone.
  std::FILE* stream = std::tmpfile();
  EXPECT_NE(stream, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::rewind(stream);
  return stream;
}

using writer = bool (*)(std::FILE*, long);

// Gives write_short the signature of the other writers. Values must fit a short, or the cast
// changes them.
bool write_short_of_long(std::FILE* stream, long value) {
  return write_short(stream, static_cast<short>(value));
}

// What one writer put on a stream.
std::string written_bytes(writer write, long value) {
  std::FILE* stream = std::tmpfile();
  EXPECT_TRUE(write(stream, value));
  // The position after the write is the number of bytes written: 4 for a long, 2 for a short.
  std::string bytes(static_cast<std::size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), stream), bytes.size());
  std::fclose(stream);
  return bytes;
}

std::string written_bytes(long value) { return written_bytes(write_motlong, value); }

// Each writer with the reader it inverts.
struct field_pair {
  const char* name;
  writer write;
  // Returns long for all widths, so a short arrives widened with its sign.
  long (*read)(std::FILE*);
};

const field_pair FIELD_PAIRS[] = {
    {"long", write_long, [](std::FILE* s) { return read_long(s); }},
    {"short", write_short_of_long, [](std::FILE* s) { return static_cast<long>(read_short(s)); }},
    {"motlong", write_motlong, [](std::FILE* s) { return read_motlong(s); }},
};

}  // namespace

TEST(BinaryFields, ByteOrders) {
  // The 14 bytes serve four reads in a row, 4 + 4 + 4 + 2, so a reader that took too many or too
  // few would spoil the next result.
  std::FILE* stream = stream_of("\x12\x34\x56\x78\x12\x34\x56\x78\x12\x34\x56\x78\x12\x34");
  error_code = 77;
  EXPECT_EQ(read_motlong(stream), 0x12345678L);
  EXPECT_EQ(read_int(stream), 0x78563412);
  EXPECT_EQ(read_long(stream), 0x78563412L);
  EXPECT_EQ(read_short(stream), 0x3412);
  EXPECT_EQ(error_code, 77);  // success leaves the code alone
  std::fclose(stream);
}

TEST(BinaryFields, NegativeValuesKeepTheirSign) {
  std::FILE* stream = stream_of("\xff\xff\xff\xfe\xfe\xff\xff\xff\xfe\xff");
  // Where long has 64 bits, a reader that did not extend the sign would return 4294967294.
  EXPECT_EQ(read_motlong(stream), -2);
  EXPECT_EQ(read_long(stream), -2);
  EXPECT_EQ(read_short(stream), -2);
  std::fclose(stream);
}

TEST(BinaryFields, WriteMotlongIsBigEndianAndInvertsReadMotlong) {
  EXPECT_EQ(written_bytes(-2), std::string("\xff\xff\xff\xfe", 4));
  // 1896 is 7 * 256 + 104, hence the bytes 07 68. The length 4 is needed because the text would
  // otherwise end at its first zero byte.
  EXPECT_EQ(written_bytes(1896), std::string("\x00\x00\x07\x68", 4));
  for (long value : {0L, 1L, -1L, 2147483647L, -2147483647L - 1, 1896L}) {
    std::FILE* stream = stream_of(written_bytes(value));
    EXPECT_EQ(read_motlong(stream), value);
    std::fclose(stream);
  }
}

TEST(BinaryFields, LittleEndianWritersPutTheLowByteFirst) {
  EXPECT_EQ(written_bytes(write_long, -2), std::string("\xfe\xff\xff\xff", 4));
  EXPECT_EQ(written_bytes(write_long, 0x12345678L), std::string("\x78\x56\x34\x12", 4));
  EXPECT_EQ(written_bytes(write_short_of_long, -2), std::string("\xfe\xff", 2));
  EXPECT_EQ(written_bytes(write_short_of_long, 0x1234), std::string("\x34\x12", 2));
}

TEST(BinaryFields, EachWriterInvertsItsReader) {
  for (const field_pair& pair : FIELD_PAIRS) {
    SCOPED_TRACE(pair.name);
    // Picks the limits: the short writer is tried up to 32767 and down to -32768, the others at
    // the ends of 32 bits.
    bool is_short = pair.write == write_short_of_long;
    for (long value : {0L, 1L, -1L, 1896L, is_short ? 32767L : 2147483647L,
                       is_short ? -32768L : -2147483647L - 1}) {
      std::FILE* stream = stream_of(written_bytes(pair.write, value));
      error_code = 0;
      EXPECT_EQ(pair.read(stream), value);
      EXPECT_EQ(error_code, 0);
      std::fclose(stream);
    }
  }
}

TEST(BinaryFields, ShortReadSetsCode52AndConsumesTheRest) {
  std::FILE* stream = stream_of("\x01\x02\x03");
  error_code = 0;
  EXPECT_EQ(read_motlong(stream), 0);
  EXPECT_EQ(error_code, ERR_READ_FILE);
  // The three bytes are used up although no value came of them.
  EXPECT_EQ(std::fgetc(stream), EOF);
  std::fclose(stream);

  // The plus sign turns each lambda into a plain function pointer; the list needs elements of one
  // type.
  for (auto reader : {+[](std::FILE* s) { return static_cast<long>(read_int(s)); },
                      +[](std::FILE* s) { return read_long(s); },
                      +[](std::FILE* s) { return static_cast<long>(read_short(s)); }}) {
    std::FILE* one_byte = stream_of("\x01");
    error_code = 0;
    reader(one_byte);
    EXPECT_EQ(error_code, ERR_READ_FILE);
    std::fclose(one_byte);
  }
}

TEST(BinaryFields, NullStreamReadsNothing) {
  for (auto reader : {+[](std::FILE* s) { return static_cast<long>(read_int(s)); },
                      +[](std::FILE* s) { return read_long(s); },
                      +[](std::FILE* s) { return static_cast<long>(read_short(s)); },
                      +[](std::FILE* s) { return read_motlong(s); }}) {
    error_code = 0;
    EXPECT_EQ(reader(nullptr), 0);
    // A null stream has a code of its own for readers, while the writers report it as a failed
    // write.
    EXPECT_EQ(error_code, ERR_NULL_POINTER);
  }
}

TEST(BinaryFields, FailedWriteSetsCode53) {
#ifdef _WIN32
  GTEST_SKIP() << "no full device on Windows";
#endif
  std::FILE* stream = std::fopen("/dev/full", "wb");
  ASSERT_NE(stream, nullptr);
  // Unbuffered, so that the device's "no space" reaches the write itself.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  for (const field_pair& pair : FIELD_PAIRS) {
    SCOPED_TRACE(pair.name);
    error_code = 0;
    EXPECT_FALSE(pair.write(stream, 5));
    EXPECT_EQ(error_code, ERR_WRITE_FILE);
    error_code = 0;
    EXPECT_FALSE(pair.write(nullptr, 5));
    EXPECT_EQ(error_code, ERR_WRITE_FILE);
  }
  std::fclose(stream);
}
