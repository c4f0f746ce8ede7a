// Savegame bytes built record by record, for the tests, the benchmark and the
// bundled samples. It writes the file layout on its own, without the core's
// code, so that the two can check each other.
#pragma once

#include <cstdint>
#include <string>

inline std::string big_endian_32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

inline std::string little_endian_32(std::uint32_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8),
          static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
}

inline std::string little_endian_16(std::uint16_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

// The payload of an item record: a 16-bit header, 86 entries of five 32-bit
// values and one 16-bit value, a 16-bit trailer; 1896 bytes.
struct ItemPayload {
  struct entry {
    std::int32_t total = 0, max = 0, count = 0, unknown = 0, extra_long = 0;
    std::int16_t extra_short = 0;
  };
  static constexpr int ENTRIES = 86;
  static constexpr std::uint32_t SIZE = 1896;
  // Where entry i's first value (total) lies in the payload.
  static constexpr std::size_t entry_offset(int i) { return 2 + 22 * static_cast<std::size_t>(i); }

  std::int16_t header = 0;
  entry items[ENTRIES];
  std::int16_t trailer = 0;

  std::string bytes() const {
    std::string out = little_endian_16(static_cast<std::uint16_t>(header));
    for (const entry& item : items) {
      for (std::int32_t value : {item.total, item.max, item.count, item.unknown, item.extra_long})
        out += little_endian_32(static_cast<std::uint32_t>(value));
      out += little_endian_16(static_cast<std::uint16_t>(item.extra_short));
    }
    return out + little_endian_16(static_cast<std::uint16_t>(trailer));
  }
};

class SavegameBytes {
 public:
  // A record: four tag bytes, the payload's length big-endian, the payload.
  SavegameBytes& record(const std::string& tag, const std::string& payload) {
    return raw(tag + big_endian_32(static_cast<std::uint32_t>(payload.size())) + payload);
  }
  // A record whose length field says length, whatever follows.
  SavegameBytes& header(const std::string& tag, std::uint32_t length) {
    return raw(tag + big_endian_32(length));
  }
  SavegameBytes& items(const ItemPayload& payload, const std::string& tag = "SVIT") {
    return record(tag, payload.bytes());
  }
  // The "END " record, its tag alone, finishes the file.
  std::string end(const std::string& tag = "END ") { return raw(tag).bytes(); }
  SavegameBytes& raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }

  const std::string& bytes() const { return bytes_; }
  operator const std::string&() const { return bytes_; }

 private:
  std::string bytes_;
};

// A payload of n bytes that differ from one another, so that a shifted or
// dropped byte shows.
inline std::string patterned_payload(std::size_t n, unsigned seed = 0) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 31 + seed * 7 + 1) & 0xff);
  return out;
}
