/*
 * Keeps a record's payload in a heap buffer that the record owns, and moves it between memory and
 * stream. The tag must be set before read, because is_end decides there, as in write, whether a
 * length and payload follow. Failures return false with the cause in the shared error_code.
 */
#include "kestrel/rgrecord.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genstrin.h"

namespace {

// A stream of unknown size is read in pieces, so that a damaged length field
// costs no more memory than the bytes that really arrive.
constexpr std::size_t PIECE_SIZE = std::size_t{1} << 20;

bool read_in_pieces(std::FILE* stream, std::uint32_t length, std::vector<char>& bytes) {
  while (bytes.size() < length) {
    std::size_t done = bytes.size();
    // A length of 2.5 MiB is read as 1, 1 and 0.5 MiB.
    std::size_t piece = std::min<std::size_t>(length - done, PIECE_SIZE);
    bytes.resize(done + piece);
    if (std::fread(bytes.data() + done, 1, piece, stream) < piece) return false;
  }
  return true;
}

}  // namespace

bool tag_matches(const char* tag, const char* name) {
  return strnicmp(tag, name, TAG_LENGTH) == 0;
}

CRGRecord::CRGRecord() : length(0), data(nullptr), tag{} {}

CRGRecord::~CRGRecord() { CRGRecord::clear(); }

void CRGRecord::clear() {
  length = 0;
  delete[] data;
  data = nullptr;
  tag[0] = '\0';
}

void CRGRecord::set_tag(const char* text) {
  int i = 0;
  for (; i < TAG_LENGTH && text[i] != '\0'; ++i) tag[i] = text[i];
  // Runs up to index TAG_LENGTH, so the terminator is set too: "AB" gives A, B and three zeros.
  for (; i <= TAG_LENGTH; ++i) tag[i] = '\0';
}

void CRGRecord::set_tag_bytes(const char* bytes) {
  std::memcpy(tag, bytes, TAG_LENGTH);
  tag[TAG_LENGTH] = '\0';
}

bool CRGRecord::is_end() const { return tag_matches(tag, END_TAG); }

bool CRGRecord::read(std::FILE* stream, long long left) {
  if (is_end()) return true;
  error_code = 0;
  length = static_cast<std::uint32_t>(read_motlong(stream));
  if (error_code != 0) return false;

  if (left >= 0) left -= LENGTH_FIELD_SIZE;
  // With left at 100 on entry, 96 remain here: a length of 96 passes, 97 fails before a payload is
  // allocated.
  if (left >= 0 && left < length) {
    error_code = ERR_READ_FILE;
    return false;
  }
  std::vector<char> pieces;
  if (left < 0 && !read_in_pieces(stream, length, pieces)) {
    error_code = ERR_READ_FILE;
    return false;
  }

  delete[] data;
  data = new (std::nothrow) char[length];
  if (data == nullptr) {
    error_code = ERR_NO_MEMORY;
    return false;
  }
  if (left < 0) {
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (length > 0) std::memcpy(data, pieces.data(), length);
  } else if (std::fread(data, 1, length, stream) < length) {
    error_code = ERR_READ_FILE;
    return false;
  }
  return true;
}

bool CRGRecord::write(std::FILE* stream) {
  if (std::fwrite(tag, 1, TAG_LENGTH, stream) < TAG_LENGTH) {
    error_code = ERR_WRITE_FILE;
    return false;
  }
  if (is_end()) return true;
  if (!write_motlong(stream, static_cast<long>(length))) return false;
  // An item record leaves data null, so only its tag and length go out here; CRGItemRecord::write
  // adds the payload.
  if (data != nullptr && std::fwrite(data, 1, length, stream) < length) {
    error_code = ERR_WRITE_FILE;
    return false;
  }
  return true;
}
