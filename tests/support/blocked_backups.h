// The backups made impossible, for the cases in which none can be made.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/special_dirs.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

// A file where the backups' folder would go, while it lives. On Linux the
// data folder is moved onto a file of the test's folder; Windows' data
// folder is a known folder that no variable moves, so there a file takes
// the place of its "kestrel" folder, which is put aside meanwhile.
class BlockedBackups {
 public:
  explicit BlockedBackups(const TempDir& folder) {
#ifdef _WIN32
    (void)folder;
    blocked_ = user_data_directory() + "\\kestrel";
    std::error_code error;
    if (std::filesystem::exists(blocked_)) std::filesystem::rename(blocked_, blocked_ + ".aside", error);
    aside_ = !error && std::filesystem::exists(blocked_ + ".aside");
    write_whole_file(blocked_, "x");
#else
    blocked_ = folder.file("not-a-folder");
    write_whole_file(blocked_, "x");
    data_home_.emplace("XDG_DATA_HOME", blocked_.c_str());
#endif
  }
  ~BlockedBackups() {
#ifdef _WIN32
    std::error_code error;
    std::filesystem::remove(blocked_, error);
    if (aside_) std::filesystem::rename(blocked_ + ".aside", blocked_, error);
#endif
  }
  BlockedBackups(const BlockedBackups&) = delete;
  BlockedBackups& operator=(const BlockedBackups&) = delete;

  // The start of the backups' folder, as the question names it.
  const std::string& path() const { return blocked_; }

 private:
  std::string blocked_;
#ifdef _WIN32
  bool aside_ = false;
#else
  std::optional<ScopedEnv> data_home_;
#endif
};
