// CRGRecord: one record of a Redguard savegame file, its tag, its length and
// its payload, kept byte for byte. On disk a record is four tag characters, a
// big-endian 32-bit length and that many bytes; the "END " record is its tag
// alone.
#pragma once

#include <cstdint>
#include <cstdio>

// The tags that the savegame gives a meaning; tags compare without regard to
// case.
constexpr char SAVEGAME_TAG[] = "SVGM";     // the first record
constexpr char ITEM_RECORD_TAG[] = "SVIT";  // the player's items
constexpr char END_TAG[] = "END ";          // the last record

constexpr int TAG_LENGTH = 4;
constexpr int LENGTH_FIELD_SIZE = 4;  // the big-endian length behind the tag

// True when the tag (up to four characters, or fewer before a zero) equals
// name without regard to case.
bool tag_matches(const char* tag, const char* name);

class CRGRecord {
 public:
  std::uint32_t length;  // the payload's length as read; 0 for "END "
  char* data;            // the payload; null for "END " and item records
  char tag[TAG_LENGTH + 1];

  CRGRecord();
  virtual ~CRGRecord();
  CRGRecord(const CRGRecord&) = delete;
  CRGRecord& operator=(const CRGRecord&) = delete;

  // Frees the payload; the length becomes 0 and the tag empty.
  virtual void clear();

  // Reads the length field and the payload from a stream that stands just
  // behind the tag; left is the number of bytes from there to the end of
  // the file, or -1 when the stream cannot tell (a pipe, for one), which
  // reads it in pieces. False with error_code 52 when the file ends first
  // (also when the length field claims more bytes than the file has left),
  // or 54 when no memory can be had for the payload. On success the stream
  // has moved on by the length field and length bytes.
  virtual bool read(std::FILE* stream, long long left);

  // Writes the tag, the length field and the payload (only the tag for
  // "END "). False with error_code 53 on a short write.
  virtual bool write(std::FILE* stream);

  // Copies up to four characters of text, stopping at a zero; the places
  // after it are zero.
  void set_tag(const char* text);

  // Keeps the four bytes of a tag as the file holds them, zero bytes and
  // all, so that the record is written back as it was read.
  void set_tag_bytes(const char* bytes);

  bool is_end() const;
};
