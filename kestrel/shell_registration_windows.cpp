// The savegame type in the user's own file classes: ".sav" names the class
// "Kestrel.Document", whose name the shell shows, whose icon is the
// editor's and whose "open" starts the editor with the file.
#include "kestrel/shell_registration.h"
#include "platform/user_registry.h"

namespace {

constexpr char CLASSES[] = "Software\\Classes\\";
constexpr char SAVEGAME_CLASS[] = "Kestrel.Document";
constexpr char EXTENSION[] = ".sav";

struct class_value {
  std::string key;  // below HKEY_CURRENT_USER
  std::string text;
};

std::vector<class_value> savegame_class(const std::string& editor_path) {
  const std::string klass = std::string(CLASSES) + SAVEGAME_CLASS;
  return {{std::string(CLASSES) + EXTENSION, SAVEGAME_CLASS},
          {klass, SAVEGAME_TYPE_NAME},
          {klass + "\\DefaultIcon", "\"" + editor_path + "\",0"},
          {klass + "\\shell\\open\\command", "\"" + editor_path + "\" \"%1\""}};
}

}  // namespace

std::string shell_registration_place() {
  return std::string("HKEY_CURRENT_USER\\") + CLASSES + EXTENSION + ", HKEY_CURRENT_USER\\" +
         CLASSES + SAVEGAME_CLASS;
}

// Each key's default value is written only when it differs; the refresh is
// the shell's notice, which waits for nothing.
shell_registration_result register_shell_type(const std::string& editor_path, run_mode, int) {
  shell_registration_result result;
  if (editor_path.empty()) {
    result.problem = "no editor to start: the program's own path cannot be told";
    return result;
  }
  for (const class_value& value : savegame_class(editor_path)) {
    std::string now;
    if (user_text(value.key, "", now) && now == value.text) continue;
    if (!set_user_text(value.key, "", value.text, result.problem)) return result;
    result.changed = true;
  }
  if (result.changed) announce_file_types_changed();
  result.ok = true;
  return result;
}

// ".sav" is given up only while it still names the editor's class: another
// program may have taken it since.
shell_registration_result unregister_shell_type(run_mode, int) {
  shell_registration_result result;
  const std::string extension = std::string(CLASSES) + EXTENSION;
  const std::string klass = std::string(CLASSES) + SAVEGAME_CLASS;
  std::string named;
  const bool ours = user_text(extension, "", named) && named == SAVEGAME_CLASS;
  std::string title;
  const bool class_there = user_text(klass, "", title);
  if (ours && !remove_user_key(extension, result.problem)) return result;
  if (class_there && !remove_user_key(klass, result.problem)) return result;
  result.changed = ours || class_there;
  if (result.changed) announce_file_types_changed();
  result.ok = true;
  return result;
}
