#include "setup/uninstal/window_part.h"

#include <iostream>
#include <string>

#include "lib/genstrin.h"
#include "platform/plugin.h"
#include "platform/process.h"
#include "setup/engine/setup_folders.h"
#include "setup/engine/setup_log.h"

namespace {

// The part beside the running uninstaller, or the installed one for the
// installed uninstaller; empty when there is none.
std::string window_part_file() {
  return uninstaller_part(running_program_path(), UNINSTALLER_WINDOW);
}

}  // namespace

bool window_part_present() { return !window_part_file().empty(); }

const uninstal_window_api* window_part() {
  static bool tried = false;
  static const uninstal_window_api* api = nullptr;
  if (tried) return api;
  tried = true;
  const std::string file = window_part_file();
  if (file.empty()) return nullptr;
  std::string problem;
  auto entry = reinterpret_cast<uninstal_window_entry_fn>(
      load_plugin_symbol(file, UNINSTAL_WINDOW_ENTRY, problem));
  if (entry == nullptr) {
    std::cerr << "uninstal: no window (" << escape_controls(problem) << ")\n";
    return nullptr;
  }
  api = entry();
  return api;
}
