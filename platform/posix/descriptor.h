// The descriptor inside a native_file, and back.
#pragma once

#include "platform/native_file.h"

inline int descriptor_of(native_file file) { return static_cast<int>(file.value()); }
inline native_file handle_of(int fd) { return native_file(fd); }
