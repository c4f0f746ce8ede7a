// The HANDLE inside a native_file, and back; the HANDLE behind a stdio
// stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <io.h>
#include <windows.h>

#include "platform/native_file.h"

inline HANDLE handle_of(native_file file) { return reinterpret_cast<HANDLE>(file.value()); }

inline native_file native_of(HANDLE handle) {
  return handle == nullptr || handle == INVALID_HANDLE_VALUE
             ? native_file()
             : native_file(reinterpret_cast<std::intptr_t>(handle));
}

inline HANDLE handle_of_stream(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}
