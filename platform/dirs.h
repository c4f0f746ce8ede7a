// The process's current directory and directory creation.
#pragma once

#include <cstddef>

// Copies the current directory into buffer (size bytes with its terminator).
// False when it does not fit or cannot be read.
bool get_current_dir(char* buffer, std::size_t size);

// Makes path the current directory; false on failure.
bool set_current_dir(const char* path);

// True when path names a directory (following links).
bool is_directory(const char* path);

// Creates one directory (mode 0777, trimmed by the umask) whose parent exists.
// Returns 0 on success, otherwise the C library's error number.
int make_directory(const char* path);

// The native path separator.
constexpr char PATH_SEPARATOR = '/';
