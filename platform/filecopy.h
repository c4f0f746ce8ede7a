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

#include <string>

// Copies source to destination and gives the copy the source's permission
// bits, so that an installed program stays executable. False when the file
// could not be copied.
bool copy_file_keeping_mode(const char* source, const char* destination);

// The same copy, flushed to disk before it takes the destination's name and
// with the name itself made durable, for a copy that must survive a crash
// right after it was made (a backup taken before the original is
// overwritten). False, with errno telling why, when it could not be made.
bool copy_file_synced(const char* source, const char* destination);

// Puts a file holding text at destination, with the permission bits of a
// new file. False when it could not be written.
bool write_file_replacing(const char* destination, const std::string& text);
