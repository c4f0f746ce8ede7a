// The parts of file_tail that every system shares: the swap, and the rest
// of a stream without a file behind it, read and held in memory.
#include "platform/file_tail.h"

#include <cerrno>
#include <new>
#include <utility>
#include <vector>

file_tail::~file_tail() { clear(); }

void file_tail::swap(file_tail& other) noexcept {
  std::swap(file_, other.file_);
  std::swap(offset_, other.offset_);
  std::swap(size_, other.size_);
  held_.swap(other.held_);
}

bool file_tail::hold_rest(std::FILE* stream) {
  std::vector<char> piece(64 * 1024);
  try {
    for (;;) {
      std::size_t got = std::fread(piece.data(), 1, piece.size(), stream);
      held_.append(piece.data(), got);
      if (got < piece.size()) break;
    }
  } catch (const std::bad_alloc&) {
    held_.clear();
    errno = ENOMEM;
    return false;
  }
  if (std::ferror(stream)) {
    held_.clear();
    return false;
  }
  size_ = static_cast<long long>(held_.size());
  return true;
}
