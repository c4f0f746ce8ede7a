// Which file a name stands for, and which version of it: the file itself
// (its device and inode), its size and the time it was last written. A file
// replaced under its name, or written to, no longer compares equal.
#pragma once

#include <cstdio>

#include "platform/native_file.h"

struct file_identity {
  bool known = false;  // false: there was no file to look at
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  long long modified_ns = 0;  // nanoseconds since the epoch

  // The same file and the same version of it; two unknown identities are
  // equal.
  bool operator==(const file_identity& other) const {
    return same_file(other) && size == other.size && modified_ns == other.modified_ns;
  }
  bool operator!=(const file_identity& other) const { return !(*this == other); }
  // The same file, whatever was written to it since.
  bool same_file(const file_identity& other) const {
    return known == other.known && (!known || (device == other.device && inode == other.inode));
  }
};

// The identity of the file that path names, symbolic links followed;
// unknown when there is none.
file_identity identity_of_path(const char* path);

// The identity of the file behind an open stream.
file_identity identity_of_stream(std::FILE* stream);

// The identity of the open file behind handle.
file_identity identity_of_handle(native_file handle);
