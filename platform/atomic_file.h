// Replacing a file in one step. The new content goes to a temporary file in
// the target's folder, which takes the target's place only once it is
// complete and on disk; a write that fails leaves the target as it was.
#pragma once

#include <cstdio>
#include <string>

class file_replacement {
 public:
  file_replacement() = default;
  // Removes the temporary file unless it was committed.
  ~file_replacement();
  file_replacement(const file_replacement&) = delete;
  file_replacement& operator=(const file_replacement&) = delete;

  // Prepares to replace target, or the file that a symbolic link target
  // points at: checks that the file can be written and creates an empty
  // temporary file beside it. False, with errno telling why, when the target
  // cannot be written or no temporary file can be made there. A target that
  // exists and is no regular file (a device, say) is written in place.
  bool prepare(const char* target);

  // The name under which to open the stream for the new content.
  const char* write_path() const { return write_path_.c_str(); }

  // Flushes stream (opened on write_path) to disk, closes it, gives the new
  // file the permission bits of the file it replaces and renames it over
  // that file. False when any of it failed: the target is then unchanged and
  // the temporary file removed. The stream is closed either way.
  bool commit(std::FILE* stream);

  // Closes stream (if not null) and removes the temporary file.
  void discard(std::FILE* stream);

 private:
  void remove_temporary();

  std::string target_;      // the file to replace, links resolved
  std::string write_path_;  // the temporary file, or target_ when in place
  bool in_place_ = false;
  bool pending_ = false;    // a temporary file exists and is ours to remove
  unsigned mode_ = 0;       // permission bits for the new file
  bool keep_owner_ = false;
  unsigned owner_ = 0;
  unsigned group_ = 0;
};
