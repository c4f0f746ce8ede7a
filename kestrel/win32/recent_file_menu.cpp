#include "kestrel/win32/recent_file_menu.h"

#include <vector>

#include "framework/document/commands.h"
#include "platform/user_registry.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr char RECENT_KEY[] = "Software\\Tavon\\Kestrel\\Recent File List";
constexpr char PLACEHOLDER[] = "Recent File";

std::string value_name(std::size_t index) { return "File" + std::to_string(index + 1); }

// An entry as the menu shows it: its number as the key, '&' doubled.
std::wstring label(std::size_t index, const std::string& path) {
  std::string shown;
  for (char c : path) shown += c == '&' ? std::string("&&") : std::string(1, c);
  return to_wide("&" + std::to_string(index + 1) + " " + shown);
}

bool is_recent_id(UINT id) { return id >= fw::ID_FILE_MRU_FIRST && id <= fw::ID_FILE_MRU_LAST; }

}  // namespace

RecentFileMenu::RecentFileMenu(std::size_t size) : files_(size) {}

void RecentFileMenu::load() {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    std::string path;
    paths.push_back(user_text(RECENT_KEY, value_name(i), path) ? path : std::string());
  }
  files_.assign(paths);
}

void RecentFileMenu::save() const {
  // A settings store that refuses is no reason to stop the editor: the
  // list still works until it ends.
  std::string problem;
  if (!remove_user_key(RECENT_KEY, problem)) return;
  for (std::size_t i = 0; i < files_.entries().size(); ++i)
    if (!set_user_text(RECENT_KEY, value_name(i), files_.entries()[i], problem)) return;
}

void RecentFileMenu::add(const std::string& path) {
  files_.add(path);
  save();
}

void RecentFileMenu::open(std::size_t index, const std::function<fw::open_result(const std::string& path)>& open) {
  const std::size_t before = files_.entries().size();
  files_.open_entry(index, open);
  if (files_.entries().size() != before) save();
}

void RecentFileMenu::fill(HMENU menu) const {
  // Where the entries stand: the first recent-file command's place.
  int place = -1;
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    if (!is_recent_id(GetMenuItemID(menu, i))) continue;
    place = i;
    DeleteMenu(menu, i, MF_BYPOSITION);
  }
  if (place < 0) return;
  const std::vector<std::string>& entries = files_.entries();
  if (entries.empty()) {
    InsertMenuW(menu, place, MF_BYPOSITION | MF_STRING | MF_GRAYED, fw::ID_FILE_MRU_FIRST, to_wide(PLACEHOLDER).c_str());
    return;
  }
  for (std::size_t i = 0; i < entries.size(); ++i)
    InsertMenuW(menu, place + static_cast<int>(i), MF_BYPOSITION | MF_STRING,
                fw::ID_FILE_MRU_FIRST + static_cast<UINT>(i), label(i, entries[i]).c_str());
}
