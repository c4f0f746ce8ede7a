// A new file that is only ever appended to, a piece at a time, each piece
// on the disk's side of the process as soon as it is appended: a log whose
// every line must be there after a crash of the program, and must never be
// there cut short. Its calls go through the system's table of file calls,
// so that a test can fail any of them.
#pragma once

#include <string>

#include "platform/native_file.h"

class append_only_file {
 public:
  append_only_file() = default;
  // Closes the file.
  ~append_only_file();
  append_only_file(const append_only_file&) = delete;
  append_only_file& operator=(const append_only_file&) = delete;

  // Creates path, which must not exist, with the permission bits of a new
  // file. An entry of any kind at path (a file, a folder, a symbolic link,
  // also one that points nowhere) is left as it is, never followed or
  // emptied: false with errno EEXIST. False, with errno telling why, on any
  // other failure.
  bool create(const char* path);
  // The same, the file holding first from the start: where the file system
  // has unnamed files, it gets its name only once first is in it whole, so
  // that no crash leaves it empty. On failure unwritten tells whether the
  // file could be made but first not written (nothing is left then either).
  bool create(const char* path, const std::string& first, bool& unwritten);

  // Writes text at the end, whole or not at all: what a failing write left
  // of it (a full disk takes part of a piece) is cut off again. False, with
  // errno telling why, when text could not be written.
  bool append(const std::string& text);

  // Makes what was appended durable; false, with errno telling why, when the
  // system could not.
  bool sync();
  bool is_open() const { return file_.valid(); }
  void close();

 private:
  // Each system's part of create: makes path, which must not exist, for
  // appending, into file_. False, with errno telling why.
  bool create_new(const char* path);

  native_file file_;
  long long size_ = 0;  // bytes appended whole
};
