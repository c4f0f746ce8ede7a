#include "platform/desktop_entry.h"
#include "platform/filecopy.h"
#include "setup/engine/shortcut.h"

std::string desktop_entry_text(const std::string& title, const std::string& comment,
                               const std::string& target, const std::string& working_dir,
                               bool target_is_folder) {
  std::string exec = desktop_exec_argument(target);
  if (target_is_folder) exec = "xdg-open " + exec;
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + desktop_string(title) + "\n"
         "Comment=" + desktop_string(comment) + "\n"
         "Exec=" + desktop_string(exec) + "\n"
         "Path=" + desktop_string(working_dir) + "\n";
}

// The entry takes the place of whatever has its name, a link included.
bool write_shortcut(const std::string& link_file, const shortcut_text& shortcut,
                    const before_naming& naming) {
  return write_file_replacing(link_file.c_str(),
                              desktop_entry_text(shortcut.title, shortcut.comment, shortcut.target,
                                                 shortcut.working_dir, shortcut.target_is_folder),
                              naming);
}
