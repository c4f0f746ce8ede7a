#include "platform/append_only_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/types.h>

#include "platform/posix/descriptor.h"
#include "platform/posix/posix_calls.h"
#include "platform/unnamed_file.h"

bool append_only_file::create_new(const char* path) {
  // O_EXCL alone already refuses a link at path; O_NOFOLLOW says so twice.
  // O_APPEND puts every write at the end, also after a piece was cut off.
  file_ = handle_of(posix_calls.open(
      path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0666));
  return file_.valid();
}

bool append_only_file::create(const char* path, const std::string& first, bool& unwritten) {
  close();
  unwritten = false;
  if (path == nullptr) {
    errno = EINVAL;
    return false;
  }
  const native_file unnamed = open_unnamed_file(containing_folder(path), 0666 & ~process_umask());
  if (!unnamed.valid()) {
    if (!create(path)) return false;
    if (append(first)) return true;
    const int cause = errno;
    unwritten = true;
    close();
    posix_calls.unlink(path);
    errno = cause;
    return false;
  }
  const int fd = descriptor_of(unnamed);
  if (write_fully(fd, first.data(), first.size()) < first.size()) {
    const int cause = errno;
    unwritten = true;
    posix_calls.close(fd);
    errno = cause;
    return false;
  }
  // Every later write goes to the end, also after a piece was cut off.
  if (fcntl(fd, F_SETFL, O_APPEND) != 0 || !link_unnamed_file(unnamed, path)) {
    const int cause = errno;
    posix_calls.close(fd);
    errno = cause;
    return false;
  }
  file_ = unnamed;
  size_ = static_cast<long long>(first.size());
  return true;
}

bool append_only_file::append(const std::string& text) {
  if (!file_.valid()) {
    errno = EBADF;
    return false;
  }
  const int fd = descriptor_of(file_);
  const std::size_t done = write_fully(fd, text.data(), text.size());
  if (done < text.size()) {
    int cause = errno;
    // A piece cut short would be read back as an entry of its own.
    if (done > 0) posix_calls.ftruncate(fd, static_cast<off_t>(size_));
    errno = cause;
    return false;
  }
  size_ += static_cast<long long>(done);
  return true;
}

bool append_only_file::sync() {
  if (!file_.valid()) {
    errno = EBADF;
    return false;
  }
  return posix_calls.fsync(descriptor_of(file_)) == 0;
}

void append_only_file::close() {
  if (!file_.valid()) return;
  posix_calls.close(descriptor_of(file_));
  file_ = native_file();
}
