// The process's current directory and directory creation.
#pragma once

#include <cstddef>
#include <string>

// Copies the current directory into buffer (size bytes with its terminator).
// False when it does not fit or cannot be read.
bool get_current_dir(char* buffer, std::size_t size);

// Makes path the current directory; false on failure.
bool set_current_dir(const char* path);

// path made absolute against the current directory, with "." and ".."
// components worked out; path itself when the current directory is unknown.
std::string absolute_path(const std::string& path);

// True when anything has the name path: a file, a folder, or a symbolic
// link, also one that points nowhere.
bool name_taken(const char* path);

// True when path names a directory (following links).
bool is_directory(const char* path);

// True when path names a directory that the process may make its current
// one (it exists, links followed, and may be searched): the answer of a
// change into it and back, in one system call and without touching the
// current directory.
bool is_enterable_directory(const char* path);

// Creates one directory (mode 0777, trimmed by the umask) whose parent exists.
// Returns 0 on success, otherwise the C library's error number.
int make_directory(const char* path);

// The native path separator.
constexpr char PATH_SEPARATOR = '/';
