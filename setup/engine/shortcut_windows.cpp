#include "platform/shell_link.h"
#include "setup/engine/shortcut.h"

// The shell opens a folder as the target with Explorer itself. The shell
// link object saves under the final name at once, so naming is asked before
// it: a link that then fails is an entry the log names and the uninstall
// passes over.
bool write_shortcut(const std::string& link_file, const shortcut_text& shortcut,
                    const before_naming& naming) {
  if (naming && !naming()) return false;
  std::string problem;
  return write_shell_link(link_file, {shortcut.target, "", shortcut.working_dir, shortcut.comment},
                          problem);
}
