// The toolset keeps every path as UTF-8 text in std::string. A
// std::filesystem::path made from a narrow string takes it in the system's
// narrow encoding, which on Windows is the ANSI code page and mangles names
// beyond ASCII; these are the only ways across, in both directions.
#pragma once

#include <filesystem>
#include <string>

// The path that the UTF-8 text names.
std::filesystem::path path_from_utf8(const std::string& utf8);

// The path's name as UTF-8 text.
std::string utf8_of(const std::filesystem::path& path);

// path as it is shown to the user: every separator the system's own ('\'
// on Windows, where the toolset joins names with '/' too).
std::string shown_path(const std::string& path);
