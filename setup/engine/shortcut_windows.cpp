#include "platform/shell_link.h"
#include "setup/engine/shortcut.h"

// The shell opens a folder as the target with Explorer itself.
bool write_shortcut(const std::string& link_file, const shortcut_text& shortcut) {
  std::string problem;
  return write_shell_link(link_file, {shortcut.target, "", shortcut.working_dir, shortcut.comment},
                          problem);
}
