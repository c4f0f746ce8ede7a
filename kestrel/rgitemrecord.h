// CRGItemRecord: the savegame's "SVIT" record, the player's inventory as a
// fixed table of NUM_ITEMS entries (CRGItem), read and written field by field.
// The values inside the payload are little-endian, although the record's
// length field is big-endian like every other.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kestrel/rgrecord.h"

constexpr int NUM_ITEMS = 86;

// One item entry: 22 bytes on disk, in this order.
struct CRGItem {
  std::int32_t total = 0;
  std::int32_t max = 0;
  std::int32_t count = 0;
  std::int32_t unknown = 0;
  std::int32_t extra_long = 0;   // never shown; carried through
  std::int16_t extra_short = 0;  // never shown; carried through

  // False with error_code 52 when the file ends inside the entry.
  bool read(std::FILE* stream);
  // False with error_code 53 on the first short write.
  bool write(std::FILE* stream) const;
};

constexpr std::uint32_t ITEM_ENTRY_SIZE = 5 * 4 + 2;
// A 16-bit header, the entries and a 16-bit trailer: 1896 bytes.
constexpr std::uint32_t ITEM_RECORD_LENGTH = 2 + NUM_ITEMS * ITEM_ENTRY_SIZE + 2;

class CRGItemRecord : public CRGRecord {
 public:
  std::int16_t header = 0;
  CRGItem items[NUM_ITEMS];
  std::int16_t trailer = 0;

  ~CRGItemRecord() override = default;

  // Reads the length field and the payload from a stream that stands just
  // behind the tag; the payload has a fixed size, so the bytes left in the
  // file are not needed. False with error_code 52 when the file ends first,
  // or ERR_BAD_ITEM_LENGTH when the length field is not ITEM_RECORD_LENGTH.
  bool read(std::FILE* stream, long long left) override;

  // Writes the tag, the length field and the payload; false with
  // error_code 53 on a short write.
  bool write(std::FILE* stream) override;
};
