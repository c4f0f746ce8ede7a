// The parts of file_replacement that every system shares: the stream on the
// new file, the tail added through it, the flush that starts a commit.
#include "platform/atomic_file.h"

#include <cerrno>

#include "platform/system_stream.h"

std::FILE* file_replacement::open_stream(native_file file) {
  if (!file.valid()) return nullptr;
  stream_ = writing_stream(file);
  if (stream_ == nullptr) return nullptr;
  file_ = file;
  return stream_;
}

bool file_replacement::append(const file_tail& tail) {
  if (stream_ == nullptr) {
    errno = EBADF;
    return false;
  }
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) return false;
  return tail.copy_to(file_);
}

std::FILE* file_replacement::take_flushed_stream(bool& written) {
  written = false;
  if (stream_ == nullptr) {
    errno = EBADF;
    return nullptr;
  }
  std::FILE* stream = stream_;
  stream_ = nullptr;
  // A write that failed earlier leaves its mark on the stream, also when
  // its caller did not look.
  written = std::fflush(stream) == 0 && !std::ferror(stream);
  if (!written && errno == 0) errno = EIO;
  return stream;
}

void file_replacement::discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
    file_ = native_file();
  }
  remove_temporary();
}

bool file_replacement::end_commit(bool written, int cause) {
  if (!written) {
    remove_temporary();
    committed_ = {};
    errno = cause;
    return false;
  }
  temporary_.clear();
  return true;
}
