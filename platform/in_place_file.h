// Writing a file's new content over its old one, in the same file. This is
// the way out when no new file can be made beside it (a folder the user may
// not write, a disk without room for a second copy): the file keeps its
// owner, its permission bits and every hard link, but a write that fails
// part way leaves it cut, so a caller keeps a copy of the old content first.
#pragma once

#include <cstdio>

#include "platform/native_file.h"
#include "platform/file_identity.h"
#include "platform/file_tail.h"

class in_place_file {
 public:
  in_place_file() = default;
  // Closes the stream if it was not committed; what was written stays.
  ~in_place_file();
  in_place_file(const in_place_file&) = delete;
  in_place_file& operator=(const in_place_file&) = delete;

  // Opens the existing regular file target (links followed) for writing
  // from its start, without cutting it yet. Null, with errno telling why,
  // when it cannot be written or is no regular file.
  std::FILE* open(const char* target);

  // Flushes what was written and copies tail after it. A tail kept in this
  // very file must have been held in memory first (file_tail::kept_in,
  // file_tail::hold): the writes from the start may have reached it. False,
  // with errno telling why, when not all of it could be written.
  bool append(const file_tail& tail);

  // The file being written; none before open.
  native_file handle() const { return stream_ != nullptr ? file_ : native_file(); }

  // Cuts the file where the new content ends, flushes it to disk and closes
  // it. False, with errno telling why, when any of it failed.
  bool commit();

  // Closes the file without cutting it or flushing it to disk: after a
  // write that failed, whatever of the new content reached the file is to
  // be written over again.
  void close();

  // The file as it stood after the last commit.
  const file_identity& committed() const { return committed_; }

 private:
  // Closes a stream still open; false, with errno EINVAL, for a null
  // target.
  bool begin_open(const char* target);

  // Each system's part of commit: cuts the flushed file at its position
  // and flushes it to disk. False, with errno telling why.
  bool end_and_sync();

  std::FILE* stream_ = nullptr;
  native_file file_;  // the stream's file
  file_identity committed_;
};

// True when a replacement failed with errno cause because no new file could
// be made or filled beside the target (no right to write the folder, no
// room for a second copy), so that writing in place may still succeed.
bool no_room_beside(int cause);
