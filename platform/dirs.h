// The process's current directory, and creating a directory or a new file.
#pragma once

#include <cstddef>
#include <cstdio>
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

// Creates the file path, which must not exist, with the permission bits of
// a new file (0666 trimmed by the umask), and opens it for writing (and for
// reading too with read_too). An entry of any kind at path (a file, a folder,
// a symbolic link, also one that points nowhere) is left as it is, never
// followed or truncated: null with errno EEXIST. Null, with errno telling
// why, on any other failure.
std::FILE* create_new_file(const char* path, bool read_too);

// The root an absolute path starts with, with its separator: "/" on Linux;
// a drive ("C:\") or the start of a network share ("\\") on Windows, where
// either separator may be written. Empty for a relative path (and on
// Windows for "\games" or "C:games", which depend on the current drive or
// its folder).
std::string path_root(const std::string& path);

// Whether c separates the names of a path: '/' on Linux; '/' and '\' on
// Windows.
bool is_path_separator(char c);

// The native path separator.
constexpr char PATH_SEPARATOR = '/';
