#include "platform/file_tail.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "platform/filecopy.h"
#include "platform/posix/descriptor.h"
#include "platform/posix/posix_calls.h"

bool file_tail::keep(std::FILE* stream) {
  clear();
  struct stat info {};
  if (posix_calls.fstat(fileno(stream), &info) != 0) return false;
  // A stream without a regular file behind it (a pipe) cannot be read
  // again later: what is left of it is read now and held.
  if (!S_ISREG(info.st_mode)) return hold_rest(stream);
  const long long offset = ftello(stream);
  if (offset < 0) return false;
  if (info.st_size <= offset) return true;
  file_ = handle_of(posix_calls.dup(fileno(stream)));
  if (!file_.valid()) return false;
  offset_ = offset;
  size_ = static_cast<long long>(info.st_size) - offset;
  return true;
}

void file_tail::clear() {
  if (file_.valid()) posix_calls.close(descriptor_of(file_));
  file_ = native_file();
  offset_ = 0;
  size_ = 0;
  held_.clear();
  held_.shrink_to_fit();
}

bool file_tail::copy_to(native_file out_file) const {
  const int out = descriptor_of(out_file);
  if (!file_.valid()) return write_fully(out, held_.data(), held_.size()) == held_.size();
  const int in = descriptor_of(file_);
  off_t at = static_cast<off_t>(offset_);
  long long left = size_;
  bool kernel = true;
  std::vector<char> buffer;
  while (left > 0) {
    const std::size_t piece =
        static_cast<std::size_t>(std::min<long long>(left, static_cast<long long>(COPY_PIECE_SIZE)));
    ssize_t copied;
    if (kernel) {
      copied = posix_calls.copy_file_range(in, &at, out, nullptr, piece, 0);
      // Where the kernel cannot copy between these files, nothing was moved.
      if ((copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP ||
                          errno == EINVAL)) ||
          (copied == 0 && left == size_)) {
        kernel = false;
        continue;
      }
    } else {
      buffer.resize(piece);
      copied = posix_calls.pread(in, buffer.data(), piece, at);
      if (copied > 0 &&
          write_fully(out, buffer.data(), static_cast<std::size_t>(copied)) != static_cast<std::size_t>(copied))
        return false;
      if (copied > 0) at += copied;
    }
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0) return false;
    // The file is shorter now than when its bytes were kept.
    if (copied == 0) {
      errno = EIO;
      return false;
    }
    left -= copied;
  }
  return true;
}

bool file_tail::read(std::string& bytes) const {
  if (!file_.valid()) {
    bytes = held_;
    return true;
  }
  bytes.assign(static_cast<std::size_t>(size_), '\0');
  long long done = 0;
  while (done < size_) {
    ssize_t got = posix_calls.pread(descriptor_of(file_), bytes.data() + done, static_cast<std::size_t>(size_ - done),
                                     static_cast<off_t>(offset_ + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      bytes.resize(static_cast<std::size_t>(done));
      if (got == 0) errno = EIO;
      return false;
    }
    done += got;
  }
  return true;
}

bool file_tail::kept_in(native_file file) const {
  if (!file_.valid()) return false;
  struct stat kept {}, other {};
  return posix_calls.fstat(descriptor_of(file_), &kept) == 0 &&
         posix_calls.fstat(descriptor_of(file), &other) == 0 &&
         kept.st_dev == other.st_dev && kept.st_ino == other.st_ino;
}

bool file_tail::hold() {
  if (!file_.valid()) return true;
  std::string bytes;
  try {
    if (!read(bytes)) return false;
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
  const long long size = size_;
  clear();
  held_.swap(bytes);
  size_ = size;
  return true;
}
