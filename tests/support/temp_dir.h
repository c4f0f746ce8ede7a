// A folder of its own for one test, removed with everything in it afterwards.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

class TempDir {
 public:
  // The folder's name begins with prefix, so that it can be told apart.
  explicit TempDir(const std::string& prefix = "toolset-test-") {
    static std::atomic<unsigned> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path base = testing::TempDir();
    for (unsigned attempt = 0;; ++attempt) {
      path_ = base / (prefix + std::to_string(stamp) + "-" +
                      std::to_string(counter++) + "-" + std::to_string(attempt));
      std::error_code error;
      if (std::filesystem::create_directories(path_, error)) break;
      // Only a name already taken is worth another try; any other error
      // would come back on every one.
      if (error) {
        ADD_FAILURE() << "cannot make a test folder in " << base << ": " << error.message();
        break;
      }
    }
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The full name of an entry inside the folder, as text.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  // The names of the entries in the folder, or in a folder inside it.
  std::set<std::string> names(const std::string& inside = "") const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_ / inside))
      names.insert(entry.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path path_;
};

// The whole content of a file, or an empty text when it cannot be read.
inline std::string read_whole_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_whole_file(const std::string& name, const std::string& content) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << content;
}

// The permission bits of a file (behind a link, its target's), as chmod
// takes them.
inline unsigned mode_of(const std::string& name) {
  return static_cast<unsigned>(std::filesystem::status(name).permissions()) & 07777u;
}
