// stdio streams of named files, the same on every system: the name is
// UTF-8 and reaches the system as such, a stream never turns line ends
// (a "t" in the mode means what "b" means), and lengths beyond 2 GiB are
// measured right, where a long has 32 bits.
#pragma once

#include <cstdio>

// fopen of path with mode ("r", "wb", "a+t" and the like); null with errno
// telling why.
std::FILE* open_stream(const char* path, const char* mode);

// The length of what stream reads, from a seek to its end and back to where
// it was; -1 when it cannot seek (a pipe, a terminal).
long long stream_length(std::FILE* stream);
