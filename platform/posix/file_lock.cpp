#include "platform/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_identity.h"
#include "platform/posix/descriptor.h"
#include "platform/posix/posix_calls.h"

file_lock::~file_lock() { release(); }

bool file_lock::lock(const char* path) { return take(path, true); }

bool file_lock::try_lock(const char* path) { return take(path, false); }

bool file_lock::take(const char* path, bool wait) {
  release();
  for (;;) {
    struct stat info {};
    if (posix_calls.stat(path, &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) return true;
    // Non-blocking, so that a pipe put in the file's place meanwhile cannot
    // hold the open up; a lock needs no more than reading.
    int descriptor =
        posix_calls.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (descriptor < 0) return false;
    int locked;
    do {
      locked = posix_calls.flock(descriptor, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      int cause = errno;
      posix_calls.close(descriptor);
      errno = cause;
      return false;
    }
    // The holder before us may have put a new file in this one's place.
    file_identity held = identity_of_handle(handle_of(descriptor));
    if (!held.known) {
      // A file that cannot be looked at would be tried again without end.
      int cause = errno;
      posix_calls.close(descriptor);
      errno = cause;
      return false;
    }
    if (held.same_file(identity_of_path(path))) {
      file_ = handle_of(descriptor);
      return true;
    }
    posix_calls.close(descriptor);
  }
}

void file_lock::release() {
  if (!file_.valid()) return;
  posix_calls.close(descriptor_of(file_));
  file_ = native_file();
}
