// New files that get their name only once they are complete. Linux can make
// a file in a folder without any name (O_TMPFILE) and link it in later, so
// that a process killed while writing leaves nothing behind and a reader
// never sees the file half written. Where the file system has no such
// files, a temporary file named after the destination stands in; both
// kinds, and their names, come from here.
// Windows has no file without a name: its build gives only the new file
// beside a target (always a temporary one there), containing_folder and
// new_file_mode.
#pragma once

#include <string>

#include "platform/native_file.h"

// A file without a name in folder, open for writing with the bits mode
// (trimmed by the umask, as any new file's); no file when the file system
// (or this process) cannot make or later name one. Nobody can open it before
// it is linked, so bits wider than 0600 expose nothing.
native_file open_unnamed_file(const std::string& folder, unsigned mode = 0600);

// Gives the unnamed file behind file the name destination, which must be free:
// an entry of any kind there (a file, a link, a folder) makes it fail with
// errno EEXIST and stays as it was.
bool link_unnamed_file(native_file file, const std::string& destination);

// Gives the unnamed file behind file a fresh temporary name beside target and
// returns it, so that it can be renamed over target; "" with errno set when
// no name could be given.
std::string link_unnamed_file_beside(native_file file, const std::string& target);

// The same for a file that has a name, source: a second name for it.
std::string link_file_beside(const std::string& source, const std::string& target);

// Names the unnamed file behind file for target: with take_free_name, target
// itself when it is free (linked then true, "" returned); otherwise, or when
// target is taken, a temporary name beside it, returned to be renamed over
// target. "" with linked false and errno set when no name could be given.
std::string name_unnamed_file_for(native_file file, const std::string& target,
                                  bool take_free_name, bool& linked);

// A new file beside target, open for writing, for content that is to take
// target's place: an unnamed file where the file system has them (temporary
// is then empty), otherwise a temporary file whose name goes to temporary:
// the target's name after a dot, cut short where it is long, and a unique
// suffix. The unnamed file gets the bits unnamed_mode (trimmed by the
// umask); the temporary file always 0600, since it can be opened by its name
// while it is written. No file, with errno telling why, when neither could
// be made.
native_file open_file_beside(const std::string& target, std::string& temporary,
                     unsigned unnamed_mode = 0600);

// Whether name, one entry's name, is of a temporary file that
// open_file_beside makes beside a target named target_name: a process killed
// while it wrote one leaves it there, and whoever removes the target removes
// it too.
bool is_temporary_beside(const std::string& name, const std::string& target_name);

// Whether name is of such a temporary file, for any target: in a folder that
// a program made itself, what a killed run of it left.
bool is_temporary_name(const std::string& name);

// The folder that holds path, without a trailing '/'; "." for a bare name.
std::string containing_folder(const std::string& path);

// The permission bits that a newly created file gets: 0666 trimmed by the
// umask.
unsigned new_file_mode();

// The umask as it was when first asked for in this process. Reading it takes
// setting it twice, which a copy per file should not pay; the programs
// never change their umask after they start.
unsigned process_umask();
