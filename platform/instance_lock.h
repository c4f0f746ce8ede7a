// A lock that one running program of a kind holds at a time, by name: the
// second setup of one title waits for the first. It lives in a lock file
// in a folder of the user's own ($XDG_RUNTIME_DIR, else a folder of mode
// 0700 below the temporary folder, made when missing and checked for owner
// and mode before use), named after a digest of the name; the holder
// removes it when it lets go. On Windows the same file in the user's
// temporary folder, opened without sharing.
#pragma once

#include "platform/native_file.h"

#include <string>

class instance_lock {
 public:
  enum class attempt {
    taken,    // this holder has it now
    busy,     // another process holds it
    failed,   // no lock file could be made: nothing to take
    refused,  // the folder or the file is another user's, or a link:
              // refused_path() names it; nothing to wait for
  };

  instance_lock() = default;
  ~instance_lock();
  instance_lock(const instance_lock&) = delete;
  instance_lock& operator=(const instance_lock&) = delete;

  // Tries once, without waiting; a lock already held is kept.
  attempt try_take(const std::string& name);
  // Removes the lock file and lets go.
  void release();
  // The folder or file that a refused attempt would not use.
  const std::string& refused_path() const { return refused_path_; }

 private:
  native_file holder_;  // the lock file, open while the lock is held
  std::string path_;
  std::string refused_path_;
};
