// A short name for any text, the same in every process and on every
// system: for a lock file named after what it locks.
#pragma once

#include <string>

// Sixteen hexadecimal digits (FNV-1a over the text's bytes).
std::string name_digest(const std::string& text);
