// The C runtime's error numbers and their texts.
#pragma once

// How many error numbers (0 to count - 1) the error table carries texts for.
// glibc knows about 134; 120 of them leave room in the 150-row error table
// for the library's 16 rows and every code the two programs register.
constexpr int RUNTIME_ERROR_COUNT = 120;

// The runtime's text for an error number; never null.
const char* runtime_error_text(int number);
