// The one part of the reader of a prefix's registry file that each system
// does its own way: opening and reading the file, through its table of
// calls.
#pragma once

#include <cstddef>
#include <string>

#include "platform/native_file.h"

// Opens the regular file path for reading, without waiting: a pipe in its
// place is no file. Its size goes to size. No file when there is none.
native_file open_registry_file(const std::string& path, long long& size);

// Reads up to size bytes into buffer: how many, 0 at the end, -1 (errno
// set; EINTR to try again) on a failure.
long long read_registry_file(native_file file, char* buffer, std::size_t size);

void close_registry_file(native_file file);
