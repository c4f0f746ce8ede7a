// Replacing a file in one step. The new content goes to a file of its own in
// the target's folder, which takes the target's place only once it is
// complete and on disk; a write that fails leaves the target as it was.
#pragma once

#include <cstdio>
#include <string>

#include "platform/file_identity.h"
#include "platform/file_tail.h"
#include "platform/unnamed_file.h"

class file_replacement {
 public:
  file_replacement() = default;
  // Drops the new content unless it was committed.
  ~file_replacement();
  file_replacement(const file_replacement&) = delete;
  file_replacement& operator=(const file_replacement&) = delete;

  // Prepares to replace target, or the file that a symbolic link target
  // points at, and opens the stream for the new content. The content goes
  // to an unnamed file, which gets a name only once it is on disk (the
  // target's own where there was no target, otherwise a temporary one that
  // is renamed into place), so that a process killed while writing leaves
  // nothing behind; on a file
  // system without unnamed files it goes to a temporary file named after
  // the target. A target that exists and is no regular file (a device, say)
  // is written in place. Null, with errno telling why, when the target
  // cannot be written or nothing can be created beside it.
  std::FILE* open(const char* target);

  // Adds the bytes that tail keeps after what the stream has taken so far,
  // copied from the file they were kept from without passing through
  // memory (or the stream). False, with errno telling why, when not all of
  // them could be copied; discard() then drops the new content.
  bool append(const file_tail& tail);

  // The file the target must still be when the new one takes its place (the
  // one that was loaded): a commit that finds another one there, or one
  // renamed in at the last moment, fails with errno REPLACED_MEANWHILE and
  // leaves it. Without it, whatever stands under the target's name is
  // replaced.
  void expect_replaced(const file_identity& loaded) { expected_ = loaded; }
  // The errno of a commit that found another file under the target's name.
  static const int REPLACED_MEANWHILE;

  // A folder whose entries must be on disk before the new file takes the
  // target's name: the one into which the file being replaced was just
  // linked as its backup. It is synced after the new file's content, so
  // that on a journaling file system the one commit that content's sync
  // forces carries the link too, and this sync finds nothing left to do.
  // A commit whose sync of it fails leaves the target as it was.
  void sync_before_naming(const std::string& folder) { folder_first_ = folder; }

  // Flushes the stream to disk, closes it, gives the new file the owner and
  // permission bits of the file it replaces and puts it in that file's
  // place. False, with errno telling why, when any of it failed: the target
  // is then unchanged and nothing is left behind.
  bool commit();

  // Closes the stream and drops the new content.
  void discard();

  // The file that the last commit put in place, as it stood when done.
  const file_identity& committed() const { return committed_; }

 private:
  // Makes the stream that writes file; null (file closed) when none could
  // be made, or when there is no file.
  std::FILE* open_stream(native_file file);
  // Takes the stream from this replacement for its commit and flushes it;
  // written tells whether every write reached the file (errno why not).
  // Null, with errno EBADF, when no stream is open.
  std::FILE* take_flushed_stream(bool& written);
  bool name_unnamed_file(native_file file);
  void remove_temporary();
  // Gives the new file (at temporary_) the target's name.
  bool take_target_name();
  // The end of a commit: the new file stays (true), or, when not written,
  // goes with errno cause (false).
  bool end_commit(bool written, int cause);

  std::FILE* stream_ = nullptr;
  native_file file_;        // the file behind stream_
  std::string target_;      // the file to replace, links resolved
  std::string temporary_;   // the new content's name, once it has one
  bool in_place_ = false;
  bool unnamed_ = false;    // the stream writes a file that has no name yet
  bool linked_ = false;     // the new file took the target's name itself
  unsigned mode_ = 0;       // permission bits for the new file
  bool keep_owner_ = false;
  unsigned owner_ = 0;
  unsigned group_ = 0;
  file_identity committed_;
  file_identity expected_;
  std::string folder_first_;
};
