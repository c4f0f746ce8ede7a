// Putting one file in place the way an installer needs it. The new content
// is written into the destination's folder as a file without a name, which
// is linked under the destination's name once it is complete; where that
// name is taken, or the file system has no unnamed files, the content gets
// a temporary name and is renamed over the destination. A copy cut short (a
// full disk, a size limit) never stands under the destination's name, and
// a symbolic link at the destination is replaced itself, never written
// through. A failure removes the new content and leaves the destination as
// it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/file_identity.h"

// The bytes a copy moves between two questions to its progress: large
// enough that the calls per file stay few, small enough that a window asked
// between them stays answering.
constexpr std::size_t COPY_PIECE_SIZE = std::size_t{4} << 20;

// Told after each piece of a copy the bytes done and the bytes in all; a
// false answer stops the copy before its next piece.
using copy_progress = std::function<bool(long long done, long long in_all)>;

// What a copy does where an entry holds the destination's name once the
// copy is complete: replaces it, or fails with errno EEXIST and leaves it.
enum class on_taken_name { replace, fail };

// Asked once a copy is complete, just before it takes the destination's
// name (an installer logs it there, so that no crash leaves a file no log
// names); false stops the copy, which then leaves nothing.
using before_naming = std::function<bool()>;

// What a copy tells of the file it made, from the one look it takes at it
// once complete, before the file takes its name: its identity as installed
// (unknown where the system's copy took no such look) and whether its
// owner and bits show that this process can read it back (false when that
// is not known).
struct made_copy {
  file_identity identity;
  bool readable = false;
};

// Copies source to destination and gives the copy the source's permission
// bits, so that an installed program stays executable. The copy shares the
// source's extents where the file system can (copy-on-write), else the
// kernel copies or sends it, else it is read and written; each way only
// where the one before is not supported, the last three in pieces of
// COPY_PIECE_SIZE, with progress told between them. False when the file
// could not be copied; errno ECANCELED when progress stopped it. Either way
// nothing of the copy is left. With on_taken_name::fail a name taken
// meanwhile is never replaced (where the file system has no unnamed files,
// the name is looked at just before the copy is renamed to it). made, when
// given, receives what the copy tells of the file it made.
bool copy_file_keeping_mode(const char* source, const char* destination,
                            const copy_progress& progress = copy_progress(),
                            on_taken_name taken = on_taken_name::replace,
                            const before_naming& naming = before_naming(),
                            made_copy* made = nullptr);

// Puts source at destination as copy_file_keeping_mode would, without
// copying: source gets destination as a second name (a hard link, beside the
// destination and renamed over it; with on_taken_name::fail linked under the
// name only while it is free, else errno EEXIST). For a file that is about
// to lose its first name, as those unpacked into a temporary folder. Only a
// regular file with no other name is linked, so that no two installed files
// share their content. False, with errno telling why (EXDEV across file
// systems, EMLINK for a file with names already), and nothing made; those
// two are told before naming, which is asked as for a copy, is asked.
bool link_file_in_place(const char* source, const char* destination, on_taken_name taken,
                        const before_naming& naming = before_naming());

// The same copy, flushed to disk before it takes the destination's name and
// with the name itself made durable, for a copy that must survive a crash
// right after it was made (a backup taken before the original is
// overwritten). False, with errno telling why, when it could not be made.
bool copy_file_synced(const char* source, const char* destination);

// Gives the regular file that source names (links followed) the second
// name destination, a hard link, with the file's content on disk first: a
// backup that costs no copy, for a file whose name a new file is about to
// take, after which the old content lives on under destination alone. The
// new name itself is not yet durable: the caller has the destination's
// folder synced before the source's name passes to another file
// (file_replacement::sync_before_naming). Only a file with no other name
// is linked, so that no write through another name can change the backup.
// False, with errno telling why (EXDEV across file systems, EMLINK for a
// file with names already, ENOTSUP where the system offers no such link),
// and nothing made.
bool link_file_content_synced(const char* source, const char* destination);

// Puts a file holding text at destination, with the permission bits of a
// new file, naming asked just before it takes the name. False when it could
// not be written.
bool write_file_replacing(const char* destination, const std::string& text,
                          const before_naming& naming = before_naming());
