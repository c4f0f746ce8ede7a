// A stdio stream that writes through the table of system calls
// (platform/system_calls.h), so that a test can fail any of its writes.
#pragma once

#include <cstdio>

// A buffered stream for writing to fd, which it owns: its writes and its
// close go through the table. Null, with errno telling why, when no stream
// could be made; fd is left open then.
std::FILE* writing_stream(int fd);
