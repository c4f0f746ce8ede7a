// Lutris keeps its games in the SQLite database pga.db: table games, one
// row per game with its folder (directory) and the name of its settings
// file (configpath), games/<configpath>.yml. That file's game section names
// the Wine prefix, the program and the folder it runs in; a game installed
// from an installer script may give them relative to the game's folder or
// through $GAMEDIR, which only the database resolves (a DOSBox game names
// no prefix at all, and its folder is only in the database).
#include <map>

#include <sqlite3.h>

#include "kestrel/discovery/launcher_places.h"
#include "kestrel/discovery/yaml_file.h"
#include "platform/file_size.h"
#include "platform/special_dirs.h"

namespace {

constexpr char GAME_FOLDER_VARIABLE[] = "$GAMEDIR";

// The folders of Lutris' files: its data folder, its older settings folder
// and those of its Flatpak.
std::vector<std::string> lutris_roots() {
  const std::string data = user_data_directory();
  const std::string config = user_config_directory();
  return {data.empty() ? data : data + "/lutris", config.empty() ? config : config + "/lutris",
          below_home(".var/app/net.lutris.Lutris/data/lutris"),
          below_home(".var/app/net.lutris.Lutris/config/lutris")};
}

// A file name as an SQLite URI's path: the characters that end or escape
// a path there are written as %HH.
std::string uri_path(const std::string& path) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string uri;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      uri += '%';
      uri += HEX[static_cast<unsigned char>(c) >> 4];
      uri += HEX[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return uri;
}

class database {
 public:
  ~database() { sqlite3_close(handle_); }
  sqlite3* handle_ = nullptr;
};

class statement {
 public:
  ~statement() { sqlite3_finalize(handle_); }
  sqlite3_stmt* handle_ = nullptr;
};

// The game folders of pga.db, by the name of each game's settings file.
// Read-only, so that Lutris is never kept from its own file: no journal is
// made, and a database that Lutris is writing just then is passed over
// (busy) rather than waited for.
bool read_game_folders(const std::string& file, std::map<std::string, std::string>& folders,
                       std::string& problem) {
  database db;
  const std::string uri = "file:" + uri_path(file) + "?mode=ro";
  int status = sqlite3_open_v2(uri.c_str(), &db.handle_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                               nullptr);
  statement rows;
  if (status == SQLITE_OK)
    status = sqlite3_prepare_v2(db.handle_, "SELECT configpath, directory FROM games", -1,
                                &rows.handle_, nullptr);
  while (status == SQLITE_OK || status == SQLITE_ROW) {
    status = sqlite3_step(rows.handle_);
    if (status != SQLITE_ROW) break;
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(rows.handle_, 0));
    const auto* folder = reinterpret_cast<const char*>(sqlite3_column_text(rows.handle_, 1));
    if (name != nullptr && folder != nullptr && *name != '\0' && *folder != '\0')
      folders.emplace(name, folder);
  }
  if (status == SQLITE_DONE) return true;
  const std::string reason = db.handle_ != nullptr ? sqlite3_errmsg(db.handle_) : sqlite3_errstr(status);
  problem = (status == SQLITE_BUSY || status == SQLITE_LOCKED
                 ? "is being written by another program: "
                 : "is no Lutris database that can be read: ") +
            reason;
  folders.clear();
  return false;
}

// A path of a game's settings: $GAMEDIR and a relative path are taken from
// the game's folder, "~/" and "$HOME/" from the home folder.
std::string game_path(const std::string& written, const std::string& game_folder) {
  if (written.empty()) return "";
  const std::size_t variable = sizeof GAME_FOLDER_VARIABLE - 1;
  if (written.compare(0, variable, GAME_FOLDER_VARIABLE) == 0 &&
      (written.size() == variable || written[variable] == '/'))
    return game_folder.empty() ? "" : game_folder + written.substr(variable);
  const std::string absolute = launcher_path(written);
  if (!absolute.empty() || game_folder.empty() || written[0] == '~' || written[0] == '$')
    return absolute;
  return game_folder + "/" + written;
}

void add_game(const std::string& file, const std::string& game_folder, launcher_places& found) {
  YAML::Node document;
  if (!read_launcher_yaml(file, document, found)) return;
  if (!document.IsMap()) {
    found.passed_over.push_back({file, "is no Lutris game: it holds no sections"});
    return;
  }
  const std::string source = "Lutris game " + file;
  const std::string prefix = game_path(yaml_text(document, {"game", "prefix"}), game_folder);
  if (!prefix.empty()) found.places.push_back({launcher_place::kind::prefix, prefix, source});
  for (const char* program : {"exe", "main_file", "config_file"}) {
    const std::string path = game_path(yaml_text(document, {"game", program}), game_folder);
    if (!path.empty())
      found.places.push_back({launcher_place::kind::game_folder, game_folder_of_program(path), source});
  }
  const std::string working = game_path(yaml_text(document, {"game", "working_dir"}), game_folder);
  if (!working.empty())
    found.places.push_back({launcher_place::kind::game_folder, game_folder_through(working), source});
}

}  // namespace

void add_lutris_places(launcher_places& found) {
  const std::vector<std::string> roots = lutris_roots();
  std::map<std::string, std::string> game_folders;
  for (const std::string& root : roots) {
    if (root.empty()) continue;
    const std::string file = root + "/pga.db";
    if (!probe_file(file.c_str()).exists) continue;
    std::map<std::string, std::string> folders;
    std::string problem;
    ++found.files_read;
    if (!read_game_folders(file, folders, problem)) {
      found.passed_over.push_back({file, problem});
      continue;
    }
    for (const auto& [name, folder] : folders) {
      if (!game_folders.emplace(name, folder).second) continue;
      const std::string path = launcher_path(folder);
      if (!path.empty())
        found.places.push_back({launcher_place::kind::game_folder, path, "Lutris game " + name + " (" + file + ")"});
    }
  }
  for (const std::string& root : roots) {
    if (root.empty()) continue;
    for (const std::string& file : entries_of(root + "/games", "*.yml", false)) {
      const std::string name = file.substr(file.rfind('/') + 1);
      auto folder = game_folders.find(name.substr(0, name.size() - 4));
      add_game(file, folder == game_folders.end() ? "" : launcher_path(folder->second), found);
    }
  }
}
