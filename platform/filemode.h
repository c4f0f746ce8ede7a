// Permission bits of a file.
#pragma once

// Lets everyone who may read the file also run it (a script's run bit).
// False when the bits could not be read or changed.
bool make_executable(const char* path);

// True when the process may open path for reading (links followed), asked
// in one call without opening it.
bool may_read_file(const char* path);

// True when the process may open path for writing, asked the same way.
bool may_write_file(const char* path);
