// An exclusive lock on a file among the programs that take it: one that
// loads, changes and saves a file while holding it cannot lose another's
// change. The lock belongs to the open file, not to the process, so closing
// other streams on the same file keeps it; a child made by fork shares it
// until the child starts another program.
// On Windows, which refuses to rename a file over one that is open, the
// lock is on a lock file named after the file's path instead, so it
// belongs to the name.
#pragma once

#include "platform/native_file.h"

class file_lock {
 public:
  file_lock() = default;
  // Releases the lock.
  ~file_lock();
  file_lock(const file_lock&) = delete;
  file_lock& operator=(const file_lock&) = delete;

  // Waits until the regular file that path names (symbolic links followed)
  // is locked for this holder alone. A save replaces a file with a new one
  // under the same name, so a lock taken on a file that was replaced while
  // waiting is given up and taken again on the new one: what is read after
  // lock() returns is the latest file. A path that names no regular file (a
  // device, a pipe) is never replaced and gets no lock. False, with errno
  // telling why, when the file cannot be opened; an earlier lock is released
  // first either way.
  bool lock(const char* path);

  // As lock(), but gives up at once when another holder has the lock: false
  // with errno EWOULDBLOCK then, so that the caller can wait in its own way
  // (a busy cursor, a time limit).
  bool try_lock(const char* path);

  void release();

 private:
  bool take(const char* path, bool wait);

  native_file file_;
};
