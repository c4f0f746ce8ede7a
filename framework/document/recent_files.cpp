#include "framework/document/recent_files.h"

#include <algorithm>

#include "platform/dirs.h"

namespace fw {

RecentFiles::RecentFiles(std::size_t size) : size_(size) {}

void RecentFiles::add(const std::string& path) {
  if (path.empty() || size_ == 0) return;
  std::string full = ::absolute_path(path);
  entries_.erase(std::remove(entries_.begin(), entries_.end(), full), entries_.end());
  entries_.insert(entries_.begin(), full);
  if (entries_.size() > size_) entries_.resize(size_);
}

void RecentFiles::remove(std::size_t index) {
  if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void RecentFiles::assign(const std::vector<std::string>& paths) {
  entries_.clear();
  for (const std::string& path : paths)
    if (!path.empty() && entries_.size() < size_ &&
        std::find(entries_.begin(), entries_.end(), path) == entries_.end())
      entries_.push_back(path);
}

open_result RecentFiles::open_entry(std::size_t index,
                                    const std::function<open_result(const std::string& path)>& open) {
  if (index >= entries_.size()) return open_result::failed;
  const std::string path = entries_[index];
  const open_result result = open(path);
  if (result == open_result::failed)
    entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
  return result;
}

}  // namespace fw
