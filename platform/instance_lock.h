// A lock that one running program of a kind holds at a time, by name: the
// second setup of one title waits for the first. It goes with the process.
// On Linux it lives in a lock file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder), named after a digest of
// the name; on Windows it is a mutex named in the user's session.
#pragma once

#include "platform/native_file.h"

#include <string>

class instance_lock {
 public:
  enum class attempt {
    taken,   // this holder has it now
    busy,    // another process holds it
    failed,  // no lock file could be made: nothing to take
  };

  instance_lock() = default;
  ~instance_lock();
  instance_lock(const instance_lock&) = delete;
  instance_lock& operator=(const instance_lock&) = delete;

  // Tries once, without waiting; a lock already held is kept.
  attempt try_take(const std::string& name);
  void release();

 private:
  native_file holder_;  // the lock file, or on Windows the mutex
};
