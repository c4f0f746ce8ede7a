// The bytes of a file from one place to its end, kept by an open file of
// their own instead of in memory: a savegame's bytes after its end record,
// which a save copies from the file that was loaded into the new one. The
// open file keeps the loaded file readable also after another file has
// taken its name.
#pragma once

#include <cstdio>
#include <string>

#include "platform/native_file.h"

class file_tail {
 public:
  file_tail() = default;
  ~file_tail();
  file_tail(const file_tail&) = delete;
  file_tail& operator=(const file_tail&) = delete;
  void swap(file_tail& other) noexcept;

  // Keeps the bytes of stream's file from the stream's position on (as far
  // as the stream has read, not as far as it has buffered), without reading
  // them. What comes through a stream without a file (a pipe) cannot be
  // read again, so the rest of it is read and held. False, with errno
  // telling why, when the bytes cannot be kept.
  bool keep(std::FILE* stream);
  // Drops the bytes: the tail is empty.
  void clear();

  // The kept bytes' count, as the file stood when they were kept.
  long long size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Copies the kept bytes to the end of what was written to out (its
  // position), by the kernel where it can, else by reading and writing, a
  // piece at a time. False, with errno telling why, when not all of them
  // could be copied.
  bool copy_to(native_file out) const;

  // The kept bytes, read into memory (for checks).
  bool read(std::string& bytes) const;

  // True when the bytes are kept in the file that file is open on: a write
  // over that file from its start may reach them before they are copied.
  bool kept_in(native_file file) const;
  // Reads the kept bytes into memory and lets the file go, so that they
  // outlive the file being written over. False, with errno telling why and
  // the tail as it was, when they cannot be read.
  bool hold();

 private:
  bool hold_rest(std::FILE* stream);

  native_file file_;          // the file the bytes are kept in, if any
  std::string held_;          // the bytes, where there is no such file
  long long offset_ = 0;
  long long size_ = 0;
};
