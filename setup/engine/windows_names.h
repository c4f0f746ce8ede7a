// The names that Windows refuses for a file or folder: the device names
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any extension), a
// name ending in a dot or a space, and the characters <>:"|?* and the
// control characters. Wine takes all of them, so the setup checks them
// itself, before it makes anything, rather than leave a half-made install
// to whatever the file system then says.
#pragma once

#include <string>

struct setup_config;

// Whether the setup refuses such names: a Windows build does; Linux takes
// them, and a setup there keeps the names it was given.
#ifdef _WIN32
constexpr bool WINDOWS_NAMES_REFUSED = true;
#else
constexpr bool WINDOWS_NAMES_REFUSED = false;
#endif

// Empty when Windows takes name as one file or folder name; otherwise why
// not, as a sentence part: "is a device name of Windows".
std::string windows_name_problem(const std::string& name);

// The first component of path (separated by '/' or '\') that Windows
// refuses, with why: "\"AUX\" is a device name of Windows". A drive ("C:")
// before the first separator and the components "." and ".." are taken.
// Empty when Windows takes every component.
std::string windows_path_problem(const std::string& path);

// The first name of config that Windows refuses, as a sentence for the
// user: in the install folder, the title as the setup log and the shortcut
// take it, or a file's name. Empty when Windows takes them all.
std::string windows_names_refusal(const setup_config& config);
