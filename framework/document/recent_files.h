// The recent-file list: the last files opened or saved, newest first, each
// once, at most a fixed number of them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "framework/document/document.h"

namespace fw {

class RecentFiles {
 public:
  explicit RecentFiles(std::size_t size);

  // Puts path first (made absolute, so that a later start in another folder
  // still finds it); an entry for the same file moves up instead of doubling.
  void add(const std::string& path);
  void remove(std::size_t index);
  // Replaces the list, as loaded from the settings; empty entries are
  // dropped and the list cut to its size.
  void assign(const std::vector<std::string>& paths);

  // Opens entry index through open. An entry that can no longer be opened
  // leaves the list; one whose opening the user called off stays.
  open_result open_entry(std::size_t index, const std::function<open_result(const std::string& path)>& open);

  const std::vector<std::string>& entries() const { return entries_; }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  std::vector<std::string> entries_;
};

}  // namespace fw
