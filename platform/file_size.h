// The size of the file behind an open stream.
#pragma once

#include <cstdio>

// The size in bytes of the regular file that stream reads, found without
// moving the stream or dropping its buffer; -1 when the stream has no such
// file behind it (a pipe, a terminal, a device).
long long stream_file_size(std::FILE* stream);
