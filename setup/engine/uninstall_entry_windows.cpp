#include "platform/user_registry.h"
#include "setup/engine/uninstall_entry.h"

bool system_lists_programs() { return true; }

bool add_uninstall_entry(const uninstall_entry& entry, std::string& problem) {
  for (const auto& [name, text] : entry.values)
    if (!set_user_text(entry.key, name, text, problem)) return false;
  // The uninstall leaves nothing to change or repair.
  return set_user_number(entry.key, "NoModify", 1, problem) &&
         set_user_number(entry.key, "NoRepair", 1, problem);
}

bool remove_uninstall_entry(const std::string& key, std::string& problem) {
  return remove_user_key(key, problem);
}
