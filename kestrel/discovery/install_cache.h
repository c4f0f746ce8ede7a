// What the last look-up for installs learnt, kept in
// $XDG_CACHE_HOME/kestrel/installs.json: for each prefix's registry file
// what it says about the game, keyed by the file's identity, size and time
// of its last write, so that a look-up reads again only the files that
// changed; and the installs found, so that the editor can start in the
// first one before the look-up has run again.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kestrel/discovery/game_discovery.h"
#include "kestrel/savegame_folder.h"
#include "platform/file_identity.h"

// What one registry file says: the original's value (status found when it
// was read, whatever folder it names) and the paths of GOG's games in it
// whose name names Redguard, as Windows paths.
struct registry_findings {
  savegame_folder_status status = savegame_folder_status::no_key;
  std::uint32_t value_size = 0;
  std::string installed_path;
  std::vector<std::string> gog_paths;
};

// The cache's file: installs.json in the kestrel folder of the user's cache
// folder; empty without a home folder.
std::string install_cache_file();

class install_cache {
 public:
  // Reads the cache's file. A missing, damaged or foreign one is an empty
  // cache, written anew at the end.
  void read();

  // The findings kept for file, when its identity is still the one they
  // were read from; null otherwise. A file asked for is kept at the write.
  const registry_findings* find(const std::string& file, const file_identity& identity);
  void keep(const std::string& file, const file_identity& identity, const registry_findings& findings);

  // The installs of the last look-up written, in their order.
  const std::vector<game_install>& installs() const { return installs_; }
  // The same from the file alone, read only as far as them: the editor's
  // start needs no more. None when the file is missing, damaged or of
  // another layout as far as they go.
  static std::vector<game_install> read_installs();
  void keep_installs(const std::vector<game_install>& installs);

  // Writes the file when what it would hold differs from what was read:
  // the files asked for or kept in this look-up and the installs. After a
  // whole look-up the other files are gone or no longer looked at and are
  // dropped; one cut short keeps them for the next. False when it could
  // not be written; the look-up works the same without it.
  bool write(bool whole_look_up);

 private:
  struct entry {
    file_identity identity;
    registry_findings findings;
    bool used = false;
  };
  std::map<std::string, entry> registries_;
  std::vector<game_install> installs_;
  std::string read_text_;  // the file as read, to write only a change
};
