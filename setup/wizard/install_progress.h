// The install page's progress bar, for every window system that shows it:
// whole files, then the bytes of the file being copied.
#pragma once

#include <cstddef>

// The install page's bar: each file is this many steps, so that the bar
// moves within a file by the file's bytes.
constexpr int PROGRESS_STEPS_PER_FILE = 1000;

// The bar's full range for files.
int progress_range(std::size_t files);

// The bar's position with files_before done and done of in_all bytes of the
// next one copied (a file of no bytes counts as done).
int progress_position(int files_before, long long done, long long in_all);
