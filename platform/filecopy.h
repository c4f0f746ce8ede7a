// Copying one file the way an installer needs it.
#pragma once

// Copies source to destination, replacing a destination that exists, and
// gives the copy the source's permission bits, so that an installed program
// stays executable. False when the file could not be copied.
bool copy_file_keeping_mode(const char* source, const char* destination);
