// A home folder as a player with a large Steam library has it: three Steam
// libraries holding 2,000 games between them, each with its app manifest
// and a small tree of files, and 200 Proton prefixes whose system.reg is a
// few MB of keys as Wine writes them. Redguard is one of the games, in the
// second library, installed by Steam (DOSBox beside its saves), and no
// prefix holds its key. Built once per benchmark run, in a folder of its
// own, removed at the end.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace large_home {

namespace fs = std::filesystem;

constexpr int LIBRARIES = 3;
constexpr int GAMES = 2000;
constexpr int PREFIXES = 200;
// Keys of some 180 bytes each: about 3 MB.
constexpr int REGISTRY_KEYS = 17000;
constexpr char REDGUARD_APP[] = "1812410";

inline bool write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

// A prefix's system.reg: the classes, the software of a fresh prefix and
// the uninstall entries, in the order Wine sorts them.
inline std::string registry_text() {
  std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
  char line[400];
  for (int key = 0; key < REGISTRY_KEYS; ++key) {
    std::snprintf(line, sizeof line,
                  "[Software\\\\Classes\\\\CLSID\\\\{%08X-1C2B-4F0A-9D3E-%012X}\\\\InprocServer32] "
                  "1700000000\n#time=1d9e1c2b3a4f5e6\n@=\"C:\\\\windows\\\\system32\\\\lib%d.dll\"\n"
                  "\"ThreadingModel\"=\"Both\"\n\n",
                  key * 2654435761u, key * 40503u, key % 700);
    text += line;
  }
  for (const char* vendor : {"Microsoft\\\\Windows NT\\\\CurrentVersion", "Valve\\\\Steam", "Wine"}) {
    std::snprintf(line, sizeof line,
                  "[Software\\\\%s] 1700000000\n#time=1d9e1c2b3a4f5e6\n\"Version\"=\"10.0\"\n\n", vendor);
    text += line;
  }
  return text;
}

inline std::string app_manifest(const std::string& app, const std::string& folder) {
  return "\"AppState\"\n{\n\t\"appid\"\t\t\"" + app + "\"\n\t\"universe\"\t\t\"1\"\n\t\"name\"\t\t\"" +
         folder + "\"\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"" + folder +
         "\"\n\t\"SizeOnDisk\"\t\t\"123456789\"\n}\n";
}

struct home {
  fs::path folder;
  std::vector<fs::path> libraries;  // the steamapps folders' parents
  bool ok = false;

  explicit home(const fs::path& where) : folder(where) {
    fs::remove_all(folder);
    const fs::path root = folder / ".local/share/Steam";
    libraries = {root, folder / "SteamLibrary", folder / "games/SteamLibrary"};
    std::string vdf = "\"libraryfolders\"\n{\n";
    for (int library = 0; library < LIBRARIES; ++library)
      vdf += "\t\"" + std::to_string(library) + "\"\n\t{\n\t\t\"path\"\t\t\"" + libraries[library].string() +
             "\"\n\t\t\"label\"\t\t\"\"\n\t}\n";
    vdf += "}\n";
    ok = write_file(root / "steamapps/libraryfolders.vdf", vdf);
    fs::create_directories(folder / ".steam");
    fs::create_directory_symlink(root, folder / ".steam/steam");

    for (int game = 0; game < GAMES && ok; ++game) {
      const fs::path steamapps = libraries[game % LIBRARIES] / "steamapps";
      const std::string name = "Game " + std::to_string(game);
      const std::string app = std::to_string(200000 + game * 10);
      const fs::path files = steamapps / "common" / name;
      ok = write_file(steamapps / ("appmanifest_" + app + ".acf"), app_manifest(app, name)) &&
           write_file(files / "game.exe", "MZ") && write_file(files / "data/base.pak", "PAK") &&
           write_file(files / "data/maps/start.map", "MAP") && write_file(files / "bin/engine.dll", "MZ");
    }
    const fs::path redguard = libraries[1] / "steamapps/common/Redguard";
    ok = ok &&
         write_file(libraries[1] / ("steamapps/appmanifest_" + std::string(REDGUARD_APP) + ".acf"),
                    app_manifest(REDGUARD_APP, "Redguard")) &&
         write_file(redguard / "DOSBox-0.73/dosbox.exe", "MZ") &&
         write_file(redguard / "Redguard/SAVEGAME/SAVEGAME.000/SAVEGAME.SAV", "SVGM");

    const std::string registry = registry_text();
    for (int prefix = 0; prefix < PREFIXES && ok; ++prefix) {
      const fs::path pfx = libraries[prefix % LIBRARIES] / "steamapps/compatdata" /
                           std::to_string(200000 + prefix * 10) / "pfx";
      ok = write_file(pfx / "system.reg", registry) &&
           write_file(pfx / "user.reg", "WINE REGISTRY Version 2\n\n") &&
           write_file(pfx / "drive_c/windows/system32/kernel32.dll", "MZ");
      if (ok) {
        fs::create_directories(pfx / "dosdevices");
        fs::create_directory_symlink("../drive_c", pfx / "dosdevices/c:");
      }
    }
  }
  ~home() { fs::remove_all(folder); }

  // A shell script over the same files as the look-up: the prefixes'
  // registries searched for the game's keys, the manifests for its app,
  // and the games' folders for a savegame folder.
  std::string find_and_grep() const {
    std::string roots;
    for (const fs::path& library : libraries) roots += " '" + library.string() + "/steamapps'";
    return "find" + roots + " -maxdepth 4 -name system.reg -print0 | xargs -0 grep -l -i -F" +
           " -e 'Bethesda\\\\Redguard' -e 'GOG.com\\\\Games' >/dev/null; find" + roots +
           " -maxdepth 1 -name 'appmanifest_" + REDGUARD_APP + ".acf' >/dev/null; find" + roots +
           " -mindepth 2 -maxdepth 5 -path '*/common/*' -iname savegame >/dev/null; true";
  }
};

}  // namespace large_home
