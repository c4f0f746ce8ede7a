#include "setup/wizard/install_progress.h"

int progress_range(std::size_t files) { return static_cast<int>(files) * PROGRESS_STEPS_PER_FILE; }

int progress_position(int files_before, long long done, long long in_all) {
  const long long within = in_all > 0 ? done * PROGRESS_STEPS_PER_FILE / in_all : PROGRESS_STEPS_PER_FILE;
  return files_before * PROGRESS_STEPS_PER_FILE + static_cast<int>(within);
}
