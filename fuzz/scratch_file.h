// Scratch files of a fuzz target, in a folder of the process's own under
// TMPDIR, so that targets run side by side never share one.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

// The file name in the folder "<target>-<process id>", made on first use.
inline std::string scratch_file(const char* target, const char* name) {
  static const std::filesystem::path folder = [target] {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 (std::string(target) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return (folder / name).string();
}
