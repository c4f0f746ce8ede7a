// The recent-file list of the File menu, kept in the editor's settings
// (HKCU\Software\Tavon\Kestrel\Recent File List, File1 and on, as on Linux
// in its settings file) and written again at each change, so that a
// program ended from outside keeps it too.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

#include "framework/document/recent_files.h"

class RecentFileMenu {
 public:
  explicit RecentFileMenu(std::size_t size);

  // Reads the list from the settings.
  void load();
  // A file opened or saved goes first.
  void add(const std::string& path);
  // Opens entry index through open; one that no longer opens leaves.
  void open(std::size_t index, const std::function<fw::open_result(const std::string& path)>& open);
  // Puts the entries in place of the menu's recent-file commands, or the
  // grayed "Recent File" when there are none.
  void fill(HMENU menu) const;

  const fw::RecentFiles& files() const { return files_; }

 private:
  void save() const;

  fw::RecentFiles files_;
};
