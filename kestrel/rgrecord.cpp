#include "kestrel/rgrecord.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "lib/fileutil.h"
#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/file_size.h"

namespace {

// The bytes from the stream's position to the end of its file, or -1 when
// the stream cannot tell (a pipe, for one). It neither moves the stream nor
// drops its buffer, so it costs next to nothing per record.
long long bytes_left(std::FILE* stream) {
  long long size = stream_file_size(stream);
  long here = size < 0 ? -1 : std::ftell(stream);
  if (here < 0 || here > size) return -1;
  return size - here;
}

// A stream of unknown size is read in pieces, so that a damaged length field
// costs no more memory than the bytes that really arrive.
constexpr std::size_t PIECE_SIZE = std::size_t{1} << 20;

bool read_in_pieces(std::FILE* stream, std::uint32_t length, std::vector<char>& bytes) {
  while (bytes.size() < length) {
    std::size_t done = bytes.size();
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
  for (; i <= TAG_LENGTH; ++i) tag[i] = '\0';
}

bool CRGRecord::is_end() const { return tag_matches(tag, END_TAG); }

bool CRGRecord::read(std::FILE* stream) {
  if (is_end()) return true;
  error_code = 0;
  length = static_cast<std::uint32_t>(read_motlong(stream));
  if (error_code != 0) return false;

  long long left = bytes_left(stream);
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
  if (data != nullptr && std::fwrite(data, 1, length, stream) < length) {
    error_code = ERR_WRITE_FILE;
    return false;
  }
  return true;
}
