// What every Win32 program does before its first window: its arguments in
// UTF-8, the standard streams of the console it was started from, and
// whether there is a desktop to show windows on at all.
#pragma once

#include <string>
#include <vector>

namespace win32 {

// The program's arguments in UTF-8, without its name, from those its C
// runtime split from the UTF-16 command line and gave wmain. (The shell's
// CommandLineToArgvW would do the same, but shell32 with the DLLs it needs
// would then be loaded before the first window.)
std::vector<std::string> program_arguments(int argc, wchar_t** argv);

// A windowed program has no console of its own: when its standard streams
// lead nowhere, they go to the console of the program that started it, if
// any, so that --help and the terminal pages are seen there.
void use_parent_console();

// False in a service or another session without a visible window station,
// where a window would never be seen.
bool interactive_window_station();

// Common controls 6 (the progress bar among them), on the calling thread.
// False when they cannot be had. (COM, which only the folder dialog needs,
// is started by it: starting it costs a start-up much under Wine.)
bool start_window_services();

}  // namespace win32
