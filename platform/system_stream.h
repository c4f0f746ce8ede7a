// A stdio stream that writes through the system's table of file calls, so
// that a test can fail any of its writes.
#pragma once

#include <cstdio>

#include "platform/native_file.h"

// A buffered stream for writing to file, which it owns: its writes and its
// close go through the table. Null, with errno telling why, when no stream
// could be made; file is closed then, since a system may take it over
// before it knows whether the stream can be made.
std::FILE* writing_stream(native_file file);
