// File sizes: of the file behind an open stream, and of a named file
// together with whether it is there, in one look.
#pragma once

#include <cstdio>

// The size in bytes of the regular file that stream reads, found without
// moving the stream or dropping its buffer; -1 when the stream has no such
// file behind it (a pipe, a terminal, a device).
long long stream_file_size(std::FILE* stream);

// What a look at a name tells: whether something other than a folder is
// there (links followed), the size in bytes of a regular file there (-1
// when there is none), whether the name itself is a symbolic link, and
// whether a folder is there (links followed).
struct file_presence {
  bool exists = false;
  long long size = -1;
  bool link = false;
  bool folder = false;
};

// One lstat of path, and a stat too when it is a link; a folder, a dangling
// link or no entry at all count as no file, and a device as a file without
// a size.
file_presence probe_file(const char* path);
