#include "kestrel/shell_registration.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kestrel/rgrecord.h"
#include "lib/fileutil.h"
#include "platform/atomic_file.h"
#include "platform/desktop_entry.h"
#include "platform/dirs.h"
#include "platform/file_identity.h"
#include "platform/special_dirs.h"

namespace {

// The caches that the updaters write, looked for to tell whether a refresh
// is due although no file changed.
constexpr char MIME_CACHE[] = "mime.cache";
constexpr char DESKTOP_CACHE[] = "mimeinfo.cache";

// The system's data folders when XDG_DATA_DIRS is unset or empty.
constexpr char DEFAULT_SYSTEM_DATA_FOLDERS[] = "/usr/local/share/:/usr/share/";
// Both begin with a slash because they are appended to data folders that carry none at the end.
constexpr char MIME_PACKAGE[] = "/mime/packages/kestrel.xml";
constexpr char DESKTOP_ENTRY[] = "/applications/kestrel.desktop";

constexpr char NO_DATA_FOLDER[] = "no data folder: neither XDG_DATA_HOME nor HOME is set";

// exists tells a missing file from an empty one, since both give empty content; a file that cannot
// be opened counts as missing.
std::string existing_content(const std::string& path, bool& exists) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  exists = file != nullptr;
  std::string content;
  if (file == nullptr) return content;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
    content.append(block, got);
  std::fclose(file);
  return content;
}

// Reads errno, so it has to be called before anything else that may change it, such as discarding
// the replacement.
std::string failure(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

// Puts content into path unless it holds it already. False with problem set
// when the file could not be written; the old file then stays whole.
bool write_if_different(const std::string& path, const std::string& content, bool& changed,
                        std::string& problem) {
  bool exists = false;
  // Without the test of exists, a missing file would equal empty content and never be created.
  if (existing_content(path, exists) == content && exists) return true;
  // Keeps the last slash: ".../mime/packages/kestrel.xml" gives ".../mime/packages/".
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  if (!make_path(folder.c_str())) {
    problem = failure("create the folder", folder);
    return false;
  }
  file_replacement replacement;
  std::FILE* stream = replacement.open(path.c_str());
  if (stream == nullptr) {
    problem = failure("write", path);
    return false;
  }
  // A short write is caught before the commit, so an incomplete text does not replace the old
  // file.
  if (std::fwrite(content.data(), 1, content.size(), stream) != content.size()) {
    problem = failure("write", path);
    replacement.discard();
    return false;
  }
  if (!replacement.commit()) {
    problem = failure("write", path);
    return false;
  }
  // Set only here and never cleared, so one flag can gather the outcome of several calls.
  changed = true;
  return true;
}

// A file that is already gone counts as success but not as a change, so removing twice succeeds
// and the second time reports nothing changed.
bool remove_if_there(const std::string& path, bool& changed, std::string& problem) {
  if (std::remove(path.c_str()) == 0) {
    changed = true;
    return true;
  }
  if (errno == ENOENT) return true;
  problem = failure("remove", path);
  return false;
}

// One updater on its folder, when both exist; due when something changed or
// the cache is not there yet.
void refresh_cache(const char* updater, const std::string& folder, const char* cache,
                   bool changed, run_mode refresh, int time_limit) {
  if (!is_directory(folder.c_str())) return;
  if (!changed && file_exists((folder + "/" + cache).c_str())) return;
  // The outcome is not looked at: the registration's files count, whatever the updater does.
  run_with_time_limit({updater, folder}, time_limit, refresh);
}

// Each updater gets the full time limit for itself, so a call that waits for both can take about
// twice time_limit, 20 seconds with the default of 10.
void refresh_caches(const shell_registration_files& files, bool changed, run_mode refresh,
                    int time_limit) {
  refresh_cache("update-mime-database", files.mime_folder, MIME_CACHE, changed, refresh,
                time_limit);
  refresh_cache("update-desktop-database", files.applications_folder, DESKTOP_CACHE, changed,
                refresh, time_limit);
}

// Works on one character at a time, so the ampersands it inserts are not escaped again: "A & <B>"
// becomes "A &amp; &lt;B&gt;".
std::string xml_text(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

shell_registration_files shell_registration_paths() {
  shell_registration_files files;
  const std::string data = user_data_directory();
  // Callers recognise this case by the empty mime_package.
  if (data.empty()) return files;
  files.mime_folder = data + "/mime";
  files.mime_package = data + MIME_PACKAGE;
  files.applications_folder = data + "/applications";
  files.desktop_entry = data + DESKTOP_ENTRY;
  for (int size : EDITOR_ICON_SIZES) {
    const std::string pixels = std::to_string(size);
    files.icons.push_back({size, data + "/icons/hicolor/" + pixels + "x" + pixels + "/apps/" +
                                     EDITOR_ICON_NAME + ".png"});
  }
  return files;
}

std::string savegame_mime_package() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"") +
         SAVEGAME_MIME_TYPE + "\">\n" +
         "    <comment>" + xml_text(SAVEGAME_TYPE_NAME) + "</comment>\n" +
         "    <glob pattern=\"" + SAVEGAME_GLOB + "\"/>\n" +
         // Every savegame starts with the first record's tag, in any case
         // (the mask clears the bit that tells a lower-case letter). Other
         // programs claim *.sav too at the same glob weight; a priority of
         // 80 makes these bytes outweigh the name, so that a savegame is
         // ours and another .sav keeps its own type.
         "    <magic priority=\"80\">\n" +
         "      <match type=\"string\" offset=\"0\" value=\"" + SAVEGAME_TAG +
         "\" mask=\"0xDFDFDFDF\"/>\n" +
         "    </magic>\n" +
         "  </mime-type>\n" +
         "</mime-info>\n";
}

// The path is first quoted as an Exec argument, and the whole value is then escaped as a desktop
// string; the order matters because the second step must cover the characters the first one adds.
// " %f" is added after the quoting so that it stays a field code. When the editor has moved, the
// Exec line differs and the entry is rewritten.
std::string editor_desktop_entry(const std::string& editor_path) {
  return std::string("[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=Kestrel\n"
                     "GenericName=Savegame Editor\n"
                     "Comment=Change the items of a Redguard savegame\n"
                     "Exec=") +
         desktop_string(desktop_exec_argument(editor_path) + " %f") + "\n" +
         "Icon=" + EDITOR_ICON_NAME + "\n" +
         "MimeType=" + SAVEGAME_MIME_TYPE + ";\n" +
         "Terminal=false\n"
         "Categories=Game;\n";
}

std::string system_registration_folder(const std::string& editor_path) {
  // Programs are compared by file identity and not by path text, so different spellings of a path
  // to one file still match.
  const file_identity editor = identity_of_path(editor_path.c_str());
  if (!editor.known) return "";
  const char* listed = std::getenv("XDG_DATA_DIRS");
  const std::string folders =
      listed != nullptr && *listed != '\0' ? listed : DEFAULT_SYSTEM_DATA_FOLDERS;
  // The last entry has no colon after it and ends at the list's size; start then passes the size
  // and the loop stops. For "/a:/b", of size 5, start goes 0, 3, 6.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    start = end + 1;
    // Only absolute folders count, as for every XDG list.
    if (folder.empty() || folder[0] != '/') continue;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!file_exists((folder + MIME_PACKAGE).c_str())) continue;
    bool exists = false;
    const std::string entry = existing_content(folder + DESKTOP_ENTRY, exists);
    // The newline in front keeps "TryExec=" from matching. Only the first Exec line is used, so
    // those of later groups do not count.
    const std::size_t exec = entry.find("\nExec=");
    if (!exists || exec == std::string::npos) continue;
    // Skips the 6 characters of "\nExec=". If no newline follows the value, the length computed
    // below is larger than the rest and substr stops at the end of the text.
    const std::size_t value = exec + 6;
    const std::string program =
        find_program(desktop_exec_program(entry.substr(value, entry.find('\n', value) - value)));
    if (!program.empty() && identity_of_path(program.c_str()).same_file(editor)) return folder;
  }
  return "";
}

shell_registration_result register_shell_type(const std::string& editor_path, run_mode refresh,
                                              int time_limit) {
  shell_registration_result result;
  const shell_registration_files files = shell_registration_paths();
  if (files.mime_package.empty()) {
    result.problem = NO_DATA_FOLDER;
    return result;
  }
  // An entry that starts nothing would still claim the savegames.
  if (editor_path.empty()) {
    result.problem = "no editor to start: the program's own path cannot be told";
    return result;
  }
  // The desktop entry is written only if the type's package succeeded, so problem names the first
  // failure.
  result.ok = write_if_different(files.mime_package, savegame_mime_package(), result.changed,
                                 result.problem) &&
              write_if_different(files.desktop_entry, editor_desktop_entry(editor_path),
                                 result.changed, result.problem);
  // Runs even when nothing was written, because a cache may still be missing, and after a failure
  // too, because the package may already have changed.
  refresh_caches(files, result.changed, refresh, time_limit);
  return result;
}

std::string shell_registration_place() {
  const shell_registration_files files = shell_registration_paths();
  return files.mime_package + ", " + files.desktop_entry;
}

shell_registration_result unregister_shell_type(run_mode refresh, int time_limit) {
  shell_registration_result result;
  const shell_registration_files files = shell_registration_paths();
  if (files.mime_package.empty()) {
    result.problem = NO_DATA_FOLDER;
    return result;
  }
  // Each removal is tried whatever became of the others, so one stubborn file does not keep the
  // rest in place; problem ends up naming the last failure.
  bool package_gone = remove_if_there(files.mime_package, result.changed, result.problem);
  bool entry_gone = remove_if_there(files.desktop_entry, result.changed, result.problem);
  bool icons_gone = true;
  // The removal stands left of the && so that it still runs once icons_gone is false.
  for (const editor_icon_file& icon : files.icons)
    icons_gone = remove_if_there(icon.path, result.changed, result.problem) && icons_gone;
  result.ok = package_gone && entry_gone && icons_gone;
  // Unlike registering, this leaves the caches alone when no file was removed, even if one is
  // missing.
  if (result.changed) refresh_caches(files, true, refresh, time_limit);
  return result;
}
