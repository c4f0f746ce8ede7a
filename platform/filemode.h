// Permission bits of a file.
#pragma once

// Lets everyone who may read the file also run it (a script's run bit).
// False when the bits could not be read or changed.
bool make_executable(const char* path);
