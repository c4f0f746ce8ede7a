#include "kestrel/discovery/game_discovery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "kestrel/discovery/install_savegames.h"
#include "tests/kestrel/wine_prefix_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/system_call_faults.h"

namespace fs = std::filesystem;

namespace {

// A registry file's text with backslashes doubled, as Wine writes names.
std::string escaped(const std::string& text) {
  // C:\Games becomes C:\\Games. Nothing else is escaped, so a text with a double quote in it would
  // break the registry line.
  std::string out;
  for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

// One key of system.reg with its text values.
std::string reg_key(const std::string& key,
                    const std::vector<std::pair<std::string, std::string>>& values) {
  // The text ends in an empty line, so several keys can be joined with + to form one registry.
  std::string text = "[" + escaped(key) + "] 1797914705\n#time=1dd91cf369ec822\n";
  // Value names are written as they are, while their data goes through escaped(). Callers
  // therefore pass ordinary Windows paths with single backslashes.
  for (const auto& [name, value] : values) text += "\"" + name + "\"=\"" + escaped(value) + "\"\n";
  return text + "\n";
}

// The key names the game's folder, not the savegame folder: for C:\Games\Redguard the savegames
// are expected in the savegame folder inside it.
std::string original_key(const std::string& installed_path) {
  return reg_key("Software\\Bethesda\\Redguard\\1.00.000", {{"Installed Path", installed_path}});
}

// The id is the last part of the key, while the game is told by gameName. With wow64 the key goes
// below Wow6432Node, where 64-bit Windows keeps the keys of 32-bit programs.
std::string gog_key(const std::string& id, const std::string& name, const std::string& path,
                    bool wow64 = false) {
  return reg_key(std::string(wow64 ? "Software\\Wow6432Node\\" : "Software\\") +
                     "GOG.com\\Games\\" + id,
                 {{"gameName", name}, {"path", path}, {"exe", path + "\\DOSBOX\\dosbox.exe"}});
}

// A home folder, with the launchers' files written into it per test, and
// the prefix $WINEPREFIX names.
class Discovery : public WinePrefixTest {
 protected:
  // The launchers' folders are looked for below home, so it exists even in tests that put nothing
  // into it.
  void SetUp() override {
    WinePrefixTest::SetUp();
    fs::create_directories(home);
  }

 public:
  // Public, like the helpers after it, because the table's build functions are lambdas outside the
  // class that get the fixture as a const reference.
  std::string at(const std::string& below_root) const { return root + "/" + below_root; }

  // Makes the parent folders first, so a test can name a deep path in one call.
  void file(const std::string& below_root, const std::string& content) const {
    fs::create_directories(fs::path(at(below_root)).parent_path());
    write_whole_file(at(below_root), content);
  }

  // A savegame folder with one slot, names as given ("SAVEGAME",
  // "SAVEGAME.000/SAVEGAME.SAV" by default).
  void saves(const std::string& folder, const std::string& slot = "SAVEGAME.000/SAVEGAME.SAV") const {
    // Finding an install does not depend on what the file holds, so these four bytes are enough.
    // The test that needs a file to load writes EXAMPLE_SAVEGAME instead.
    file(folder + "/" + slot, "SVGM");
  }

  // A Wine prefix as Wine makes it, with its registry file.
  void prefix_at(const std::string& below_root, const std::string& keys) const {
    // A prefix maps its drives through links in dosdevices: c: leads to ../drive_c, relative to
    // the folder the link is in, so C:\Games ends up in drive_c/Games.
    fs::create_directories(at(below_root) + "/drive_c");
    fs::create_directories(at(below_root) + "/dosdevices");
    // symlink_status looks at the link itself and not at its target. Without this check, a second
    // call for the same prefix would throw, as the link is already there.
    if (!fs::exists(fs::symlink_status(at(below_root) + "/dosdevices/c:")))
      fs::create_directory_symlink("../drive_c", at(below_root) + "/dosdevices/c:");
    file(below_root + "/system.reg", "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n" + keys);
  }

  // A game folder as GOG's installer leaves it (the Steam release has the
  // same tree, without GOG's file): DOSBox in a folder of its own beside
  // the game's, whose SAVEGAME holds the saves.
  void dosbox_game(const std::string& below_root, const std::string& dosbox = "DOSBOX",
                   bool gog = true) const {
    file(below_root + "/" + dosbox + "/dosbox.exe", "MZ");
    saves(below_root + "/Redguard/SAVEGAME");
    if (gog) file(below_root + "/goggame-1435829617.info", "{\"gameId\": \"1435829617\"}");
  }

  // A relative target counts from the folder the link is in, not from root:
  // "../.local/share/Steam" in home/.steam leads to home/.local/share/Steam.
  void link(const std::string& target, const std::string& below_root) const {
    fs::create_directories(fs::path(at(below_root)).parent_path());
    fs::create_directory_symlink(target, at(below_root));
  }

  // A named pipe, which blocks whoever opens it for reading.
  void pipe(const std::string& below_root) const {
    fs::create_directories(fs::path(at(below_root)).parent_path());
    // mkfifo fails on a name that already exists, so a test has to remove an ordinary file first.
    // A failed ASSERT returns from this helper only; the caller runs on, with the test marked as
    // failed.
    ASSERT_EQ(mkfifo(at(below_root).c_str(), 0600), 0) << below_root;
  }

  // The installs found, as "folder below root|store: source".
  std::vector<std::string> found(const game_discovery& discovery) const {
    std::vector<std::string> shown;
    for (const game_install& install : discovery.installs) {
      std::string folder = install.savegame_folder;
      if (folder.rfind(root + "/", 0) == 0) folder = folder.substr(root.size() + 1);
      shown.push_back(folder + "|" + install_origin(install));
    }
    return shown;
  }

  // Checks on the way that each file passed over has a reason, then returns the paths without root
  // and in the order reported.
  std::vector<std::string> passed_over(const game_discovery& discovery) const {
    std::vector<std::string> files;
    for (const passed_over_file& file : discovery.passed_over) {
      EXPECT_FALSE(file.problem.empty()) << file.file;
      files.push_back(file.file.substr(file.file.rfind(root + "/", 0) == 0 ? root.size() + 1 : 0));
    }
    return files;
  }
};

// ---- The Wine prefix of $WINEPREFIX: rules a and b, and the order ----------

TEST_F(Discovery, TheOriginalsKeyComesFirstThenGogThenLaunchersThenTheNamedFolder) {
  prefix_at("prefix", original_key("C:\\Games\\Redguard") +
                          gog_key("1207658887", "The Elder Scrolls Adventures: Redguard",
                                  "C:\\GOG Games\\Redguard"));
  saves("prefix/drive_c/Games/Redguard/SAVEGAME");
  saves("prefix/drive_c/GOG Games/Redguard/Redguard/SAVEGAME");
  saves("home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME");
  saves("mine/SAVEGAME");
  ScopedEnv named(SAVEGAME_DIR_VARIABLE, at("mine").c_str());

  game_discovery discovery = discover_game_installs();
  const std::string steam = root + "/home/.local/share/Steam";
  EXPECT_EQ(found(discovery),
            (std::vector<std::string>{
                "prefix/drive_c/Games/Redguard/SAVEGAME/|Redguard key in prefix " + prefix,
                "prefix/drive_c/GOG Games/Redguard/Redguard/SAVEGAME/|GOG: GOG key in prefix " + prefix,
                "home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME/|Steam library " + steam,
                "mine/SAVEGAME/|KESTREL_SAVEGAME_DIR"}));
  EXPECT_EQ(discovery.original.status, savegame_folder_status::found);
  EXPECT_FALSE(discovery.out_of_time);
}

TEST_F(Discovery, GogKeyUnderWow6432NodeNamesRedguardInAnyCase) {
  prefix_at("prefix", gog_key("1435828767", "Daggerfall", "C:\\GOG Games\\Daggerfall", true) +
                          gog_key("1207658887", "REDGUARD", "c:\\gog games\\REDGUARD", true));
  saves("prefix/drive_c/GOG Games/Daggerfall/SAVEGAME");
  saves("prefix/drive_c/GOG Games/Redguard/savegame", "savegame.003/savegame.sav");

  game_discovery discovery = discover_game_installs();
  EXPECT_EQ(found(discovery),
            (std::vector<std::string>{"prefix/drive_c/GOG Games/Redguard/savegame/|GOG: GOG key in prefix " +
                                      prefix}));
  // Without the original's key, its reason is kept for when nothing is found.
  EXPECT_EQ(discovery.original.status, savegame_folder_status::no_key);
}

TEST_F(Discovery, NothingFoundKeepsTheOriginalsReason) {
  fs::remove_all(prefix);
  game_discovery discovery = discover_game_installs();
  EXPECT_TRUE(discovery.installs.empty());
  // The status tells why the original's key gave nothing, and the prefix is kept beside it so that
  // a message can name the folder that was looked for.
  EXPECT_EQ(discovery.original.status, savegame_folder_status::no_prefix);
  EXPECT_EQ(discovery.original.prefix, prefix);
}

// ---- The launchers, each in its own file format ----------------------------

struct launcher_case {
  const char* name;
  // Runs inside the test, once root exists. The table is built before any test runs, so its
  // expected texts cannot hold the real path and write "@" for it.
  std::function<void(const Discovery&)> build;
  std::vector<std::string> installs;     // "folder below root|source"; "@" stands for root
  std::vector<std::string> passed_over;  // files below root
};

// GoogleTest finds this overload by the argument's type and shows the case's name on a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const launcher_case& c, std::ostream* out) { *out << c.name; }

class LauncherFiles : public Discovery, public testing::WithParamInterface<launcher_case> {};

std::string with_root(std::string text, const std::string& root) {
  // The search goes on behind the inserted text, so an "@" within root itself is not replaced
  // again, which could otherwise go on without end. With root /tmp/r, "Steam library @/lib2"
  // becomes "Steam library /tmp/r/lib2".
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + root.size()))
    text.replace(at, 1, root);
  return text;
}

// Both lists are compared whole, so an extra entry or another order fails as well as a missing
// one. The expected files need no with_root(), since passed_over() has already cut root off.
TEST_P(LauncherFiles, NameTheirPrefixesAndGameFolders) {
  const launcher_case& c = GetParam();
  c.build(*this);
  game_discovery discovery = discover_game_installs();
  std::vector<std::string> expected;
  for (const std::string& install : c.installs) expected.push_back(with_root(install, root));
  EXPECT_EQ(found(discovery), expected);
  EXPECT_EQ(passed_over(discovery), c.passed_over);
}

const std::string REDGUARD_KEY_TEXT = original_key("C:\\Games\\Redguard");
// The place in a prefix to which the path in REDGUARD_KEY_TEXT leads, so the two have to be
// changed together. It is a character array, which is why a std::string has to stand on one side
// when it is joined to a literal.
constexpr char REDGUARD_SAVES[] = "drive_c/Games/Redguard/SAVEGAME";

INSTANTIATE_TEST_SUITE_P(
    Steam, LauncherFiles,
    testing::Values(
        launcher_case{
            "SecondLibraryAndTheRootReachedTwice",
            [](const Discovery& t) {
              t.file("home/.local/share/Steam/steamapps/common/Other/readme.txt", "");
              // The same Steam root is now reachable by two paths, and its library list with it.
              // The install in lib2 is still expected once.
              t.link("../.local/share/Steam", "home/.steam/steam");
              // The newer list format: each numbered block holds a path. Entry 0 is the root
              // itself, and the nested apps block checks that inner blocks do not disturb the
              // reading of the paths.
              t.file("home/.local/share/Steam/steamapps/libraryfolders.vdf",
                     "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + t.at("home/.local/share/Steam") +
                         "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + t.at("lib2") +
                         "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"1\"\t\t\"2\"\n\t\t}\n\t}\n}\n");
              t.saves("lib2/steamapps/common/Redguard/Redguard/SAVEGAME");
            },
            {"lib2/steamapps/common/Redguard/Redguard/SAVEGAME/|Steam library @/lib2"},
            {}},
        launcher_case{
            "OldLibraryListAndNamesInOtherCase",
            [](const Discovery& t) {
              // The older format puts the path directly behind the number. TimeNextStatsReport is
              // an entry of the same shape that is not numbered and must not be taken for a
              // library.
              t.file("home/.steam/steam/SteamApps/LibraryFolders.vdf",
                     "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n\t\"1\"\t\t\"" +
                         t.at("lib2") + "\"\n}\n");
              // The game folder is called RG, so a Steam game is recognised by its savegame folder
              // and slot and not by its name. The mixed-case names are reported as they are on
              // disk.
              t.saves("lib2/SteamApps/Common/RG/savegame", "Savegame.001/SaveGame.Sav");
            },
            {"lib2/SteamApps/Common/RG/savegame/|Steam library @/lib2"},
            {}},
        launcher_case{
            "FlatpakRootAndProtonPrefix",
            [](const Discovery& t) {
              // Steam keeps one Wine prefix per app below compatdata. The expected source names
              // the chain from the key to the prefix, then the library and the app number taken
              // from the folder name.
              const std::string pfx =
                  "home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/4242/pfx";
              t.prefix_at(pfx, REDGUARD_KEY_TEXT);
              t.saves(pfx + "/" + REDGUARD_SAVES);
            },
            {"home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/4242/pfx/"
             "drive_c/Games/Redguard/SAVEGAME/|Redguard key in prefix "
             "@/home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/4242/pfx "
             "(Steam library @/home/.var/app/com.valvesoftware.Steam/.local/share/Steam, Proton prefix "
             "of app 4242)"},
            {}},
        launcher_case{
            "ProtonPrefixesWithAPipeOrAHugeFileForTheirRegistryArePassedOver",
            [](const Discovery& t) {
              const std::string apps = "home/.local/share/Steam/steamapps/compatdata/";
              t.prefix_at(apps + "1/pfx", "");
              // prefix_at() has just written an ordinary registry file, and mkfifo needs the name
              // to be free.
              fs::remove(t.at(apps + "1/pfx/system.reg"));
              t.pipe(apps + "1/pfx/system.reg");
              t.prefix_at(apps + "2/pfx", REDGUARD_KEY_TEXT);
              t.saves(apps + "2/pfx/" + REDGUARD_SAVES);
              // Larger than any registry Wine writes, all but its start a hole.
              t.prefix_at(apps + "3/pfx", REDGUARD_KEY_TEXT);
              // App 3 has a valid key at the start of its registry and a matching savegame folder,
              // so the size of the file is what keeps it from being found.
              t.saves(apps + "3/pfx/" + REDGUARD_SAVES);
              // One byte more than 64 MiB: 64 * 1048576 + 1 = 67108865. Growing the file this way
              // adds a hole and takes hardly any disk space.
              fs::resize_file(t.at(apps + "3/pfx/system.reg"), (64u << 20) + 1);
            },
            {"home/.local/share/Steam/steamapps/compatdata/2/pfx/drive_c/Games/Redguard/SAVEGAME/|Redguard "
             "key in prefix @/home/.local/share/Steam/steamapps/compatdata/2/pfx (Steam library "
             "@/home/.local/share/Steam, Proton prefix of app 2)"},
            {"home/.local/share/Steam/steamapps/compatdata/1/pfx/system.reg",
             "home/.local/share/Steam/steamapps/compatdata/3/pfx/system.reg"}},
        // The test runs in @/start.
        launcher_case{
            "RelativeAndEmptyLibraryPathsAreNoLibrary",
            [](const Discovery& t) {
              t.file("home/.local/share/Steam/steamapps/libraryfolders.vdf",
                     "\"libraryfolders\"\n{\n\t\"1\"\t{ \"path\" \"relative/lib\" }\n\t\"2\"\t{ \"path\" \".\" }\n"
                     "\t\"3\"\t{ \"path\" \"\" }\n\t\"4\"\t\"start\"\n}\n");
              // The three folders lie where the entries would lead from the current folder:
              // "relative/lib" to start/relative/lib, "." and the empty path to start itself, and
              // "start" to start/start. Any of them in the result would show that a relative path
              // was used.
              t.saves("start/relative/lib/steamapps/common/Redguard/SAVEGAME");
              t.saves("start/steamapps/common/Redguard/SAVEGAME");
              t.saves("start/start/steamapps/common/Redguard/SAVEGAME");
            },
            {},
            {}},
        launcher_case{
            "BrokenLibraryListIsPassedOverAndTheRootStillRead",
            [](const Discovery& t) {
              // The inner block is closed but the outer one is not. The file is then reported as a
              // whole, while the root it lies in is searched without its help.
              t.file("home/.local/share/Steam/steamapps/libraryfolders.vdf",
                     "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/x\"\n\t}\n");
              t.saves("home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME");
            },
            {"home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME/|Steam library "
             "@/home/.local/share/Steam"},
            {"home/.local/share/Steam/steamapps/libraryfolders.vdf"}},
        // An empty value and a GOG path without a drive would both name a
        // folder below the current one, which no launcher's prefix means.
        launcher_case{
            "PrefixValuesNamingTheCurrentFolderAreNoInstall",
            [](const Discovery& t) {
              const std::string pfx = "home/.local/share/Steam/steamapps/compatdata/7/pfx";
              // The registry itself can be read, so it is not passed over; its two values simply
              // lead to no install.
              t.prefix_at(pfx, original_key("") + gog_key("1", "Redguard", "Games"));
              // These are the folders the two values would reach from start: the empty path gives
              // start/savegame and "Games" gives start/Games/SAVEGAME.
              t.saves("start/savegame");
              t.saves("start/Games/SAVEGAME");
            },
            {},
            {}},
        launcher_case{
            "SlotWithoutSavegameAndFoldersTooDeep",
            [](const Discovery& t) {
              const std::string common = "home/.local/share/Steam/steamapps/common/";
              // In A, the slot folder has no savegame file and the savegame file is in no slot
              // folder. Neither makes an install here, although a folder named by the original's
              // key counts even when empty.
              t.file(common + "A/SAVEGAME/SAVEGAME.000/readme.txt", "");
              t.file(common + "A/SAVEGAME/SAVEGAME.SAV", "");
              // Marks the limit of the search: SAVEGAME is found as the third level below the game
              // folder (one, two, SAVEGAME) and no longer as the fourth, as in C.
              t.saves(common + "B/one/two/SAVEGAME");
              t.saves(common + "C/one/two/three/SAVEGAME");
            },
            {"home/.local/share/Steam/steamapps/common/B/one/two/SAVEGAME/|Steam library "
             "@/home/.local/share/Steam"},
            {}}),
    case_name());

INSTANTIATE_TEST_SUITE_P(
    Lutris, LauncherFiles,
    testing::Values(
        launcher_case{
            "PrefixProgramAndWorkingFolder",
            [](const Discovery& t) {
              t.prefix_at("lutris-prefix", REDGUARD_KEY_TEXT);
              t.saves(std::string("lutris-prefix/") + REDGUARD_SAVES);
              t.saves("rg/SAVEGAME");
              t.saves("rg2/game/SAVEGAME");
              // One game file can give three installs. They come as prefix, program folder,
              // working folder, although exe stands first in the file. RG.EXE does not exist; only
              // the folder it would be in counts.
              t.file("home/.local/share/lutris/games/redguard-1700000000.yml",
                     "game:\n  exe: " + t.at("rg/RG.EXE") + "\n  prefix: " + t.at("lutris-prefix") +
                         "\n  working_dir: " + t.at("rg2") + "\nsystem: {}\nwine:\n  version: lutris-7.2\n");
            },
            {"lutris-prefix/drive_c/Games/Redguard/SAVEGAME/|Redguard key in prefix @/lutris-prefix (Lutris "
             "game @/home/.local/share/lutris/games/redguard-1700000000.yml)",
             "rg/SAVEGAME/|Lutris game @/home/.local/share/lutris/games/redguard-1700000000.yml",
             "rg2/game/SAVEGAME/|Lutris game @/home/.local/share/lutris/games/redguard-1700000000.yml"},
            {}},
        launcher_case{
            "FlatpakAndConfigRootsWithABrokenFile",
            [](const Discovery& t) {
              t.saves("home/Games/redguard/SAVEGAME");
              // The path begins with ~, which has to be replaced by the home folder, as no shell
              // does it for a value read from a file.
              t.file("home/.var/app/net.lutris.Lutris/data/lutris/games/redguard.yml",
                     "game:\n  exe: ~/Games/redguard/RG.EXE\n");
              t.file("home/.config/lutris/games/broken.yml", "game:\n  exe: [unclosed\n");
              // This is valid YAML but a list where a mapping is needed, so it is passed over just
              // like the file that cannot be parsed.
              t.file("home/.config/lutris/games/list.yml", "- just\n- a list\n");
            },
            {"home/Games/redguard/SAVEGAME/|Lutris game "
             "@/home/.var/app/net.lutris.Lutris/data/lutris/games/redguard.yml"},
            {"home/.config/lutris/games/broken.yml", "home/.config/lutris/games/list.yml"}},
        // Neither a pipe (which would hold the look-up) nor an endless
        // device is read; the game file beside them still is.
        launcher_case{
            "PipesAndDevicesArePassedOver",
            [](const Discovery& t) {
              // The names a-, b- and c- put the usable file last in name order, so it is reached
              // only if the two before it have been skipped. This call also makes the folder the
              // link below is put in.
              t.pipe("home/.local/share/lutris/games/a-pipe.yml");
              fs::create_symlink("/dev/zero", t.at("home/.local/share/lutris/games/b-zero.yml"));
              // The same trap for the Steam and Heroic readers. The expected list shows the order
              // of the launchers: Steam, Lutris, Heroic.
              t.pipe("home/.local/share/Steam/steamapps/libraryfolders.vdf");
              t.pipe("home/.config/heroic/GamesConfig/1.json");
              t.saves("rg/SAVEGAME");
              t.file("home/.local/share/lutris/games/c-redguard.yml", "game:\n  working_dir: " + t.at("rg") + "\n");
            },
            {"rg/SAVEGAME/|Lutris game @/home/.local/share/lutris/games/c-redguard.yml"},
            {"home/.local/share/Steam/steamapps/libraryfolders.vdf", "home/.local/share/lutris/games/a-pipe.yml",
             "home/.local/share/lutris/games/b-zero.yml", "home/.config/heroic/GamesConfig/1.json"}}),
    case_name());

INSTANTIATE_TEST_SUITE_P(
    Heroic, LauncherFiles,
    testing::Values(
        launcher_case{
            "InstalledGamesSettingsAndDefaultPrefixes",
            [](const Discovery& t) {
              t.saves("home/Games/Heroic/Redguard/Redguard/SAVEGAME");
              t.file("home/.config/heroic/gog_store/installed.json",
                     "{\"installed\": [{\"platform\": \"windows\", \"executable\": \"\", \"install_path\": \"" +
                         t.at("home/Games/Heroic/Redguard") +
                         "\", \"appName\": \"1207658887\", \"is_dlc\": false}, {\"appName\": \"2\"}]}");
              t.prefix_at("heroic-prefix", gog_key("1207658887", "Redguard", "C:\\Redguard"));
              t.saves("heroic-prefix/drive_c/Redguard/SAVEGAME");
              t.file("home/.config/heroic/GamesConfig/1207658887.json",
                     "{\"1207658887\": {\"winePrefix\": \"" + t.at("heroic-prefix") +
                         "\", \"wineVersion\": {\"type\": \"wine\"}}, \"version\": \"v0\", \"explicit\": true}");
              t.prefix_at("home/Games/Heroic/Prefixes/Redguard", REDGUARD_KEY_TEXT);
              t.saves(std::string("home/Games/Heroic/Prefixes/Redguard/") + REDGUARD_SAVES);
            },
            {"home/Games/Heroic/Redguard/Redguard/SAVEGAME/|Heroic GOG game 1207658887 "
             "(@/home/.config/heroic/gog_store/installed.json)",
             "heroic-prefix/drive_c/Redguard/SAVEGAME/|GOG: GOG key in prefix @/heroic-prefix (Heroic settings of "
             "game 1207658887 (@/home/.config/heroic/GamesConfig/1207658887.json))",
             "home/Games/Heroic/Prefixes/Redguard/drive_c/Games/Redguard/SAVEGAME/|Redguard key in prefix "
             "@/home/Games/Heroic/Prefixes/Redguard (Heroic prefix @/home/Games/Heroic/Prefixes/Redguard)"},
            {}},
        launcher_case{
            "FlatpakRootWithBrokenFiles",
            [](const Discovery& t) {
              const std::string config = "home/.var/app/com.heroicgameslauncher.hgl/config/heroic/";
              t.file(config + "gog_store/installed.json", "{\"installed\": [");
              t.file(config + "GamesConfig/1.json", "[1, 2]");
              t.prefix_at("heroic-prefix", REDGUARD_KEY_TEXT);
              t.saves(std::string("heroic-prefix/") + REDGUARD_SAVES);
              t.file(config + "GamesConfig/2.json", "{\"2\": {\"winePrefix\": \"" + t.at("heroic-prefix") + "\"}}");
            },
            {"heroic-prefix/drive_c/Games/Redguard/SAVEGAME/|Redguard key in prefix @/heroic-prefix (Heroic "
             "settings of game 2 (@/home/.var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig/2.json))"},
            {"home/.var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json",
             "home/.var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig/1.json"}}),
    case_name());

INSTANTIATE_TEST_SUITE_P(
    Bottles, LauncherFiles,
    testing::Values(
        launcher_case{
            "BottleAndItsPrograms",
            [](const Discovery& t) {
              const std::string bottle = "home/.local/share/bottles/bottles/Redguard";
              t.prefix_at(bottle, REDGUARD_KEY_TEXT);
              t.saves(bottle + "/" + REDGUARD_SAVES);
              t.saves("bottle-game/SAVEGAME");
              t.file(bottle + "/bottle.yml",
                     "Name: Redguard\nPath: Redguard\nExternal_Programs:\n  3c2f:\n    executable: RG.EXE\n"
                     "    name: Redguard\n    path: " +
                         t.at("bottle-game/RG.EXE") + "\nEnvironment: Gaming\n");
            },
            {"home/.local/share/bottles/bottles/Redguard/drive_c/Games/Redguard/SAVEGAME/|Redguard key in "
             "prefix @/home/.local/share/bottles/bottles/Redguard (Bottles bottle "
             "@/home/.local/share/bottles/bottles/Redguard)",
             "bottle-game/SAVEGAME/|Bottles bottle @/home/.local/share/bottles/bottles/Redguard"},
            {}},
        launcher_case{
            "BottleWithoutProgramsIsAPrefixAlone",
            [](const Discovery& t) {
              const std::string bottle = "home/.local/share/bottles/bottles/Empty";
              t.prefix_at(bottle, "");
              t.file(bottle + "/bottle.yml", "Name: Empty\nPath: Empty\nEnvironment: Gaming\n");
              t.saves(bottle + "/drive_c/Games/Redguard/SAVEGAME");
            },
            {},
            {}},
        launcher_case{
            "FlatpakBottleWithABrokenFileIsStillAPrefix",
            [](const Discovery& t) {
              const std::string bottle = "home/.var/app/com.usebottles.bottles/data/bottles/bottles/RG";
              t.prefix_at(bottle, gog_key("1207658887", "Redguard", "C:\\GOG Games\\Redguard", true));
              t.saves(bottle + "/drive_c/GOG Games/Redguard/SAVEGAME");
              t.file(bottle + "/bottle.yml", "Name: RG\nExternal_Programs: {a: [b\n");
            },
            {"home/.var/app/com.usebottles.bottles/data/bottles/bottles/RG/drive_c/GOG Games/Redguard/"
             "SAVEGAME/|GOG: GOG key in prefix @/home/.var/app/com.usebottles.bottles/data/bottles/bottles/RG "
             "(Bottles bottle @/home/.var/app/com.usebottles.bottles/data/bottles/bottles/RG)"},
            {"home/.var/app/com.usebottles.bottles/data/bottles/bottles/RG/bottle.yml"}}),
    case_name());

// ---- Each install once ------------------------------------------------------

TEST_F(Discovery, AnInstallReachedTwiceKeepsItsFirstSource) {
  saves("home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME");
  // Heroic's file and the variable both reach the Steam folder through this link. The three paths
  // count as one install only if links are resolved before comparing, and the path found first is
  // the one shown.
  link(at("home/.local/share/Steam/steamapps/common/Redguard"), "elsewhere/Redguard");
  file("home/.config/heroic/gog_store/installed.json",
       "{\"installed\": [{\"install_path\": \"" + at("elsewhere/Redguard") + "\", \"appName\": \"1\"}]}");
  ScopedEnv named(SAVEGAME_DIR_VARIABLE, at("elsewhere/Redguard/SAVEGAME").c_str());
  game_discovery discovery = discover_game_installs();
  EXPECT_EQ(found(discovery),
            (std::vector<std::string>{"home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME/|Steam "
                                      "library " + root + "/home/.local/share/Steam"}));
}

// ---- Folders the user names -------------------------------------------------

TEST_F(Discovery, NamedFoldersAreTheSavegameFolderOrTheGamesFolder) {
  // A named folder with no savegame folder below it is taken as the savegame folder itself, even
  // when empty. For game, the savegame folder found inside is reported instead.
  fs::create_directories(at("empty-saves"));
  saves("game/Redguard/SAVEGAME");
  ScopedEnv named(SAVEGAME_DIR_VARIABLE, at("empty-saves").c_str());
  discovery_options options;
  // The variable's folder comes before these. A folder that does not exist is reported as passed
  // over, so a mistyped setting can be shown to the user.
  options.user_folders = {at("game"), at("missing")};
  game_discovery discovery = discover_game_installs(options);
  EXPECT_EQ(found(discovery), (std::vector<std::string>{"empty-saves/|KESTREL_SAVEGAME_DIR",
                                                        "game/Redguard/SAVEGAME/|the editor's setting"}));
  EXPECT_EQ(passed_over(discovery), std::vector<std::string>{"missing"});
}

// A walk that runs out of time stops and says so; what was found before
// the walk stays found.
TEST_F(Discovery, TheWalkStopsWhenItsTimeIsUp) {
  prefix_at("prefix", original_key("C:\\Games\\Redguard"));
  saves("prefix/drive_c/Games/Redguard/SAVEGAME");
  saves("home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME");
  discovery_options options;
  // A negative budget puts the end of the time before the start, so the walk stops at once however
  // fast the machine is.
  options.budget = std::chrono::milliseconds(-1);
  options.named_folders_budget = std::chrono::milliseconds(-1);
  game_discovery discovery = discover_game_installs(options);
  EXPECT_TRUE(discovery.out_of_time);
  EXPECT_TRUE(discovery.installs.empty());
  // The original's key is still resolved, so original says found although installs is empty.
  EXPECT_EQ(discovery.original.status, savegame_folder_status::found);
}

// A named game folder whose walk was cut short is not taken for the
// savegame folder; with time of their own, the named folders are looked in
// however long the launchers took.
TEST_F(Discovery, NamedFoldersHaveTimeOfTheirOwn) {
  saves("game/Redguard/SAVEGAME");
  ScopedEnv named(SAVEGAME_DIR_VARIABLE, at("game").c_str());
  discovery_options options;
  options.budget = std::chrono::milliseconds(-1);
  options.named_folders_budget = std::chrono::milliseconds(-1);
  game_discovery none = discover_game_installs(options);
  EXPECT_TRUE(none.out_of_time);
  // The game folder must not appear here: an unfinished walk that has seen no savegame folder does
  // not prove that there is none.
  EXPECT_EQ(found(none), std::vector<std::string>{});

  options.named_folders_budget = std::chrono::milliseconds(3000);
  game_discovery discovery = discover_game_installs(options);
  // Still set, because the launchers' walk had no time. The flag tells that the result may be
  // incomplete even when an install was found.
  EXPECT_TRUE(discovery.out_of_time);
  EXPECT_EQ(found(discovery), std::vector<std::string>{"game/Redguard/SAVEGAME/|KESTREL_SAVEGAME_DIR"});
}

// ---- The savegames of every install ----------------------------------------

TEST_F(Discovery, SavegamesAreListedUnderTheirInstallWithWhetherTheyLoad) {
  prefix_at("prefix", original_key("C:\\Games\\Redguard"));
  file("prefix/drive_c/Games/Redguard/SAVEGAME/SAVEGAME.002/SAVEGAME.SAV",
       read_whole_file(EXAMPLE_SAVEGAME));
  file("prefix/drive_c/Games/Redguard/SAVEGAME/SAVEGAME.001/SAVEGAME.SAV", "not a savegame");
  saves("home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME", "SAVEGAME.000/savegame.sav");
  game_discovery discovery = discover_game_installs();
  // The listing refers to an install by its index in this vector, so the vector has to be kept
  // unchanged while the listing is in use.
  ASSERT_EQ(discovery.installs.size(), 2u);
  std::vector<install_savegame> listed = list_install_savegames(discovery.installs);
  ASSERT_EQ(listed.size(), 3u);
  // Entries are grouped by install in the order of the installs, and by slot number within one:
  // slot 1 comes before slot 2 although it was written later.
  EXPECT_EQ(listed[0].install, 0u);
  EXPECT_EQ(listed[0].slot.slot, 1);
  EXPECT_FALSE(listed[0].loads);
  // A file that does not load stays in the list with its reason, so a user can see that the slot
  // is taken.
  EXPECT_EQ(listed[0].problem, "File is not a Redguard savegame format!");
  EXPECT_EQ(listed[1].install, 0u);
  EXPECT_EQ(listed[1].slot.slot, 2);
  EXPECT_TRUE(listed[1].loads) << listed[1].problem;
  EXPECT_EQ(listed[2].install, 1u);
  EXPECT_EQ(listed[2].slot.path,
            root + "/home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME/SAVEGAME.000/savegame.sav");
}

TEST_F(Discovery, ASlotHoldingAPipeIsListedAsNotLoadingWithoutWaitingOnIt) {
  saves("home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME", "SAVEGAME.000/SAVEGAME.SAV");
  // Slot 0 holds an ordinary file and slot 1 the pipe. The kind of file has to be checked before
  // opening, as opening a pipe for reading waits for a writer that never comes here.
  pipe("home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME/SAVEGAME.001/SAVEGAME.SAV");
  game_discovery discovery = discover_game_installs();
  std::vector<install_savegame> listed = list_install_savegames(discovery.installs);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1].slot.slot, 1);
  EXPECT_FALSE(listed[1].loads);
  EXPECT_EQ(listed[1].problem, "File is no regular file (a pipe or a device)");
}

TEST_F(Discovery, TheEditorStartsInTheFirstInstallOrWhereTheKeyPoints) {
  saves("home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME");
  game_discovery discovery = discover_game_installs();
  // Besides returning the folder, this call changes the current folder of the whole process.
  const std::string first = enter_first_savegame_folder(discovery);
  EXPECT_EQ(first, root + "/home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME/");
  EXPECT_EQ(fs::current_path().string() + "/", first);

  // Without any install, the folder the key names, as before: the current
  // folder stays when that folder is missing.
  fs::current_path(root + "/start");
  prefix_at("other", original_key("C:\\Games\\Missing"));
  // The new prefix replaces the fixture's, and a home that does not exist hides the Steam install
  // made above, so only the key is left to go by.
  ScopedEnv other("WINEPREFIX", at("other").c_str());
  ScopedEnv no_home("HOME", at("nohome").c_str());
  game_discovery none = discover_game_installs();
  ASSERT_TRUE(none.installs.empty());
  // The path is returned although the folder does not exist. Its last part is in lower case, since
  // there is no name on disk to take the spelling from.
  EXPECT_EQ(enter_first_savegame_folder(none), root + "/other/drive_c/Games/Missing/savegame/");
  EXPECT_EQ(fs::current_path(), fs::path(root + "/start"));
}

// ---- What the last look-up learnt ----------------------------------------------

// The prefixes' registry files opened, counted through the table of system
// calls.
int registry_files_opened = 0;

void count_registry_files_opened() {
  registry_files_opened = 0;
  posix_call_table table = posix_calls;
  table.open = [](const char* path, int flags, mode_t mode) {
    const int file = original_posix_calls().open(path, flags, mode);
    const std::string name = path;
    if (file >= 0 && name.size() >= 10 && name.compare(name.size() - 10, 10, "system.reg") == 0)
      ++registry_files_opened;
    return file;
  };
  set_posix_calls(table);
}

TEST_F(Discovery, ASecondLookUpReadsOnlyTheRegistriesThatChanged) {
  const std::string apps = "home/.local/share/Steam/steamapps/compatdata/";
  prefix_at("prefix", "");
  prefix_at(apps + "1/pfx", REDGUARD_KEY_TEXT);
  saves(apps + "1/pfx/" + REDGUARD_SAVES);
  prefix_at(apps + "2/pfx", gog_key("9", "Daggerfall", "C:\\Daggerfall"));
  saves(apps + "2/pfx/" + REDGUARD_SAVES);
  posix_calls_restored restore;
  count_registry_files_opened();

  const game_discovery first = discover_game_installs();
  EXPECT_EQ(registry_files_opened, 3);
  ASSERT_EQ(first.installs.size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(at("home/.cache/kestrel/installs.json")));

  // A look-up cut short keeps what it did not reach for the next.
  discovery_options none;
  none.budget = std::chrono::milliseconds(-1);
  discover_game_installs(none);
  registry_files_opened = 0;
  const game_discovery second = discover_game_installs();
  EXPECT_EQ(registry_files_opened, 0);
  EXPECT_EQ(found(second), found(first));
  EXPECT_EQ(second.original.status, savegame_folder_status::no_key);

  // The second prefix gets the game's key; the first loses its folder,
  // which no cache keeps found.
  prefix_at(apps + "2/pfx", REDGUARD_KEY_TEXT);
  fs::remove_all(at(apps + "1/pfx/drive_c/Games"));
  registry_files_opened = 0;
  const game_discovery third = discover_game_installs();
  EXPECT_EQ(registry_files_opened, 1);
  EXPECT_EQ(found(third),
            std::vector<std::string>{
                "home/.local/share/Steam/steamapps/compatdata/2/pfx/drive_c/Games/Redguard/SAVEGAME/|Redguard "
                "key in prefix " + root + "/home/.local/share/Steam/steamapps/compatdata/2/pfx (Steam library " +
                root + "/home/.local/share/Steam, Proton prefix of app 2)"});
}

TEST_F(Discovery, ADamagedCacheIsReadAsNoneAndWrittenAnew) {
  prefix_at("prefix", original_key("C:\\Games\\Redguard"));
  saves("prefix/drive_c/Games/Redguard/SAVEGAME");
  for (const std::string& damaged : {std::string("{\"version\": 1, \"registries\": [{\"file\": 3}]"),
                                     std::string("{\"version\": 99, \"registries\": [], \"installs\": []}")}) {
    file("home/.cache/kestrel/installs.json", damaged);
    posix_calls_restored restore;
    count_registry_files_opened();
    EXPECT_EQ(discover_game_installs().installs.size(), 1u);
    EXPECT_EQ(registry_files_opened, 1);
    EXPECT_NE(read_whole_file(at("home/.cache/kestrel/installs.json")), damaged);
  }
}

// Before any look-up, the editor starts where the original's key points,
// or else in the first install that the last look-up found.
TEST_F(Discovery, TheStartFolderIsTheKeysOrTheLastLookUpsFirstInstall) {
  saves("home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME");
  EXPECT_EQ(enter_start_folder(), "");
  EXPECT_EQ(fs::current_path(), fs::path(root + "/start"));

  discover_game_installs();
  const std::string steam = root + "/home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME/";
  EXPECT_EQ(enter_start_folder(), steam);
  EXPECT_EQ(fs::current_path().string() + "/", steam);

  prefix_at("prefix", original_key("C:\\Games\\Redguard"));
  saves("prefix/drive_c/Games/Redguard/SAVEGAME");
  EXPECT_EQ(enter_start_folder(), prefix + "/drive_c/Games/Redguard/SAVEGAME/");
}

// The start reads the cache only as far as its installs; what it takes
// from the file as the cache's own writer leaves it, in another order, and
// from files that are not what it expects.
TEST_F(Discovery, TheStartReadsTheCachedInstallsAlone) {
  saves("mine/SAVEGAME");
  const std::string mine = root + "/mine/SAVEGAME/";
  const std::string install = "{\"savegame_folder\": \"" + mine + "\", \"source\": \"a folder\", \"store\": \"\"}";
  const std::string registry =
      "{\"file\": \"/p/system.reg\", \"identity\": {\"device\": 1, \"inode\": 2, \"size\": 3, "
      "\"modified_ns\": 4}, \"status\": \"no_key\", \"value_size\": 0, \"installed_path\": \"\", "
      "\"gog_paths\": [\"x\"]}";
  const struct {
    const char* what;
    std::string text;
    std::string folder;
  } cases[] = {
      {"installs first", "{\"installs\": [" + install + "], \"registries\": [" + registry + "], \"version\": 1}",
       mine},
      {"installs last", "{\"registries\": [" + registry + "], \"version\": 1, \"installs\": [" + install + "]}",
       mine},
      {"damaged after the installs", "{\"installs\": [" + install + "], \"registries\": [{\"fi", mine},
      {"damaged within them", "{\"installs\": [{\"savegame_folder\": \"" + mine, ""},
      {"a folder that is a number", "{\"installs\": [{\"savegame_folder\": 7}]}", ""},
      {"an install without its folder", "{\"installs\": [{\"source\": \"a folder\"}]}", ""},
      {"no installs", "{\"installs\": [], \"version\": 1}", ""},
      {"not an object", "[1, 2]", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    file("home/.cache/kestrel/installs.json", row.text);
    fs::current_path(root + "/start");
    EXPECT_EQ(enter_start_folder(), row.folder);
  }
}

// A window is told of each install as it is found, and can end the
// look-up early, which then ends as one out of time.
TEST_F(Discovery, EachInstallIsToldAsFoundAndALookUpCanBeCalledOff) {
  prefix_at("prefix", original_key("C:\\Games\\Redguard"));
  saves("prefix/drive_c/Games/Redguard/SAVEGAME");
  saves("home/.local/share/Steam/steamapps/common/Redguard/SAVEGAME");
  std::vector<std::string> told;
  discovery_options options;
  options.found = [&](const game_install& install) { told.push_back(install.savegame_folder); };
  const game_discovery all = discover_game_installs(options);
  ASSERT_EQ(all.installs.size(), 2u);
  EXPECT_EQ(told, (std::vector<std::string>{all.installs[0].savegame_folder, all.installs[1].savegame_folder}));

  std::atomic<bool> cancelled{true};
  options.cancelled = &cancelled;
  told.clear();
  const game_discovery none = discover_game_installs(options);
  EXPECT_TRUE(none.out_of_time);
  EXPECT_TRUE(none.installs.empty());
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(none.original.status, savegame_folder_status::found);
}

// ---- The layouts the launchers leave today --------------------------------

constexpr char STEAM[] = "home/.local/share/Steam";

std::string app_manifest(const std::string& install_folder) {
  return "\"AppState\"\n{\n\t\"appid\"\t\t\"1812410\"\n\t\"universe\"\t\t\"1\"\n\t\"name\"\t\t\"The Elder "
         "Scrolls Adventures: Redguard\"\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"" +
         install_folder + "\"\n}\n";
}

INSTANTIATE_TEST_SUITE_P(
    SteamToday, LauncherFiles,
    testing::Values(
        launcher_case{
            "AppManifestNamesTheGamesFolderAsSteams",
            [](const Discovery& t) {
              t.dosbox_game(std::string(STEAM) + "/steamapps/common/Redguard", "DOSBox-0.73", false);
              t.file(std::string(STEAM) + "/steamapps/appmanifest_1812410.acf", app_manifest("Redguard"));
            },
            {"home/.local/share/Steam/steamapps/common/Redguard/Redguard/SAVEGAME/|Steam: Steam library "
             "@/home/.local/share/Steam, app 1812410"},
            {}},
        launcher_case{
            "ProtonPrefixOfTheGameIsSteams",
            [](const Discovery& t) {
              const std::string pfx = std::string(STEAM) + "/steamapps/compatdata/1812410/pfx";
              t.prefix_at(pfx, REDGUARD_KEY_TEXT);
              t.saves(pfx + "/" + REDGUARD_SAVES);
            },
            {"home/.local/share/Steam/steamapps/compatdata/1812410/pfx/drive_c/Games/Redguard/SAVEGAME/|"
             "Steam: Redguard key in prefix @/home/.local/share/Steam/steamapps/compatdata/1812410/pfx "
             "(Steam library @/home/.local/share/Steam, Proton prefix of app 1812410)"},
            {}},
        launcher_case{
            "ManifestWithoutAnInstallFolderIsPassedOver",
            [](const Discovery& t) {
              t.file(std::string(STEAM) + "/steamapps/appmanifest_1812410.acf", app_manifest("../.."));
            },
            {},
            {"home/.local/share/Steam/steamapps/appmanifest_1812410.acf"}},
        launcher_case{
            "SnapAndOlderFlatpakRoots",
            [](const Discovery& t) {
              t.dosbox_game("home/.var/app/com.valvesoftware.Steam/data/Steam/steamapps/common/Redguard",
                            "DOSBox-0.73", false);
              t.dosbox_game("home/snap/steam/common/.local/share/Steam/steamapps/common/Redguard",
                            "DOSBox-0.73", false);
            },
            {"home/.var/app/com.valvesoftware.Steam/data/Steam/steamapps/common/Redguard/Redguard/SAVEGAME/|"
             "Steam library @/home/.var/app/com.valvesoftware.Steam/data/Steam",
             "home/snap/steam/common/.local/share/Steam/steamapps/common/Redguard/Redguard/SAVEGAME/|"
             "Steam library @/home/snap/steam/common/.local/share/Steam"},
            {}}),
    case_name());

// Lutris' database as Lutris makes it, with one row per game given as its
// settings file's name and its folder.
void lutris_database(const std::string& file,
                     const std::vector<std::pair<std::string, std::string>>& games) {
  fs::create_directories(fs::path(file).parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::string script =
      "CREATE TABLE games (id INTEGER PRIMARY KEY, name TEXT, sortname TEXT, slug TEXT, "
      "installer_slug TEXT, parent_slug TEXT, platform TEXT, runner TEXT, executable TEXT, "
      "directory TEXT, updated DATETIME, lastplayed INTEGER, installed INTEGER, installed_at "
      "INTEGER, year INTEGER, configpath TEXT, has_custom_banner INTEGER, has_custom_icon INTEGER, "
      "playtime REAL, service TEXT, service_id TEXT, discord_id TEXT);";
  for (const auto& [settings, folder] : games)
    script += "INSERT INTO games (name, slug, runner, directory, installed, configpath) VALUES "
              "('Redguard', 'redguard', 'dosbox', '" + folder + "', 1, '" + settings + "');";
  EXPECT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

constexpr char LUTRIS_DATA[] = "home/.local/share/lutris";

INSTANTIATE_TEST_SUITE_P(
    LutrisToday, LauncherFiles,
    testing::Values(
        // GOG's DOSBox release as Lutris' GOG installer leaves it: runner
        // dosbox, paths relative to a folder only the database names.
        launcher_case{
            "DosboxGameWhoseFolderOnlyTheDatabaseNames",
            [](const Discovery& t) {
              t.dosbox_game("home/Games/gog/redguard");
              lutris_database(t.at(std::string(LUTRIS_DATA) + "/pga.db"),
                              {{"redguard-1700000000", t.at("home/Games/gog/redguard")}});
              t.file(std::string(LUTRIS_DATA) + "/games/redguard-1700000000.yml",
                     "dosbox:\n  scaler: normal2x\ngame:\n  config_file: DOSBOX/dosboxRedguard.conf\n"
                     "  main_file: DOSBOX/dosboxRedguard_single.conf\n  working_dir: $GAMEDIR/DOSBOX\n"
                     "system: {}\n");
            },
            {"home/Games/gog/redguard/Redguard/SAVEGAME/|GOG: Lutris game redguard-1700000000 "
             "(@/home/.local/share/lutris/pga.db)"},
            {}},
        // The game's folder is its prefix, the game deeper than a walk from
        // there reaches: only the program's path leads to it.
        launcher_case{
            "WineGameInItsOwnPrefixThroughGamedir",
            [](const Discovery& t) {
              t.prefix_at("home/Games/redguard", "");
              t.dosbox_game("home/Games/redguard/drive_c/GOG Games/Redguard");
              lutris_database(t.at(std::string(LUTRIS_DATA) + "/pga.db"),
                              {{"redguard-2", t.at("home/Games/redguard")}});
              t.file(std::string(LUTRIS_DATA) + "/games/redguard-2.yml",
                     "game:\n  exe: drive_c/GOG Games/Redguard/DOSBOX/dosbox.exe\n  prefix: $GAMEDIR\n");
            },
            {"home/Games/redguard/drive_c/GOG Games/Redguard/Redguard/SAVEGAME/|GOG: Lutris game "
             "@/home/.local/share/lutris/games/redguard-2.yml"},
            {}},
        launcher_case{
            "FlatpakSettingsFolderAndAProgramInDosbox",
            [](const Discovery& t) {
              t.dosbox_game("rg", "DOSBOX", false);
              t.file("home/.var/app/net.lutris.Lutris/config/lutris/games/rg.yml",
                     "game:\n  exe: " + t.at("rg/DOSBOX/dosbox.exe") + "\n");
            },
            {"rg/Redguard/SAVEGAME/|Lutris game @/home/.var/app/net.lutris.Lutris/config/lutris/games/rg.yml"},
            {}}),
    case_name());

INSTANTIATE_TEST_SUITE_P(
    HeroicToday, LauncherFiles,
    testing::Values(launcher_case{
        "ProtonPrefixAndTheOldAndNewPrefixFolders",
        [](const Discovery& t) {
          t.prefix_at("heroic-proton/pfx", REDGUARD_KEY_TEXT);
          t.saves(std::string("heroic-proton/pfx/") + REDGUARD_SAVES);
          t.file("home/.config/heroic/GamesConfig/1.json",
                 "{\"1\": {\"winePrefix\": \"" + t.at("heroic-proton") +
                     "\", \"wineVersion\": {\"type\": \"proton\"}}, \"version\": \"v0\"}");
          t.file("home/.config/heroic/config.json",
                 "{\"defaultSettings\": {\"defaultWinePrefixDir\": \"" + t.at("wine-prefixes") +
                     "\"}, \"version\": \"v0\"}");
          t.prefix_at("wine-prefixes/Redguard", REDGUARD_KEY_TEXT);
          t.saves(std::string("wine-prefixes/Redguard/") + REDGUARD_SAVES);
          t.prefix_at("home/Games/Heroic/Prefixes/default/Redguard", REDGUARD_KEY_TEXT);
          t.saves(std::string("home/Games/Heroic/Prefixes/default/Redguard/") + REDGUARD_SAVES);
        },
        {"heroic-proton/pfx/drive_c/Games/Redguard/SAVEGAME/|Redguard key in prefix @/heroic-proton/pfx "
         "(Heroic settings of game 1 (@/home/.config/heroic/GamesConfig/1.json))",
         "wine-prefixes/Redguard/drive_c/Games/Redguard/SAVEGAME/|Redguard key in prefix "
         "@/wine-prefixes/Redguard (Heroic prefix @/wine-prefixes/Redguard)",
         "home/Games/Heroic/Prefixes/default/Redguard/drive_c/Games/Redguard/SAVEGAME/|Redguard key in "
         "prefix @/home/Games/Heroic/Prefixes/default/Redguard (Heroic prefix "
         "@/home/Games/Heroic/Prefixes/default/Redguard)"},
        {}}),
    case_name());

INSTANTIATE_TEST_SUITE_P(
    BottlesToday, LauncherFiles,
    testing::Values(launcher_case{
        "BottleInAFolderOfItsOwnWithProgramsByWindowsAndLinuxPaths",
        [](const Discovery& t) {
          t.file("home/.local/share/bottles/bottles/RG/placeholder.yml", "Path: " + t.at("my-bottles/RG") + "\n");
          t.prefix_at("my-bottles/RG", "");
          t.dosbox_game("my-bottles/RG/drive_c/GOG Games/Redguard");
          t.dosbox_game("other", "DOSBox-0.74", false);
          t.file("my-bottles/RG/bottle.yml",
                 "Name: RG\nPath: " + t.at("my-bottles/RG") +
                     "\nCustom_Path: true\nExternal_Programs:\n  a1:\n    executable: dosbox.exe\n"
                     "    name: Redguard\n    path: C:\\GOG Games\\Redguard\\DOSBOX\\dosbox.exe\n"
                     "  b2:\n    name: Other\n    folder: " + t.at("other/DOSBox-0.74") + "\n");
        },
        {"my-bottles/RG/drive_c/GOG Games/Redguard/Redguard/SAVEGAME/|GOG: Bottles bottle @/my-bottles/RG",
         "other/Redguard/SAVEGAME/|Bottles bottle @/my-bottles/RG"},
        {}}),
    case_name());

// A database that cannot be read is named with SQLite's reason, and the
// game files beside it are still read.
struct database_case {
  const char* name;
  std::function<void(const std::string& file, sqlite3** holder)> build;
  const char* problem;
};

void PrintTo(const database_case& c, std::ostream* out) { *out << c.name; }

class LutrisDatabase : public Discovery, public testing::WithParamInterface<database_case> {};

TEST_P(LutrisDatabase, ThatCannotBeReadIsPassedOverWithItsReason) {
  const std::string file = at(std::string(LUTRIS_DATA) + "/pga.db");
  sqlite3* holder = nullptr;
  GetParam().build(file, &holder);
  dosbox_game("rg", "DOSBOX", false);
  this->file(std::string(LUTRIS_DATA) + "/games/rg.yml", "game:\n  working_dir: " + at("rg/DOSBOX") + "\n");
  game_discovery discovery = discover_game_installs();
  if (holder != nullptr) sqlite3_close(holder);
  EXPECT_EQ(found(discovery),
            std::vector<std::string>{"rg/Redguard/SAVEGAME/|Lutris game " + root + "/" + LUTRIS_DATA +
                                     "/games/rg.yml"});
  ASSERT_EQ(discovery.passed_over.size(), 1u);
  EXPECT_EQ(discovery.passed_over[0].file, file);
  EXPECT_EQ(discovery.passed_over[0].problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LutrisDatabase,
    testing::Values(
        database_case{"LockedByLutrisWriting",
                      [](const std::string& file, sqlite3** holder) {
                        lutris_database(file, {{"rg", "/nowhere"}});
                        ASSERT_EQ(sqlite3_open(file.c_str(), holder), SQLITE_OK);
                        ASSERT_EQ(sqlite3_exec(*holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
                      },
                      "is being written by another program: database is locked"},
        database_case{"Damaged",
                      [](const std::string& file, sqlite3**) {
                        fs::create_directories(fs::path(file).parent_path());
                        write_whole_file(file, std::string(4096, 'x'));
                      },
                      "is no Lutris database that can be read: file is not a database"},
        database_case{"WithoutItsGamesTable",
                      [](const std::string& file, sqlite3**) {
                        fs::create_directories(fs::path(file).parent_path());
                        sqlite3* db = nullptr;
                        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                        sqlite3_exec(db, "CREATE TABLE other (a)", nullptr, nullptr, nullptr);
                        sqlite3_close(db);
                      },
                      "is no Lutris database that can be read: no such table: games"}),
    case_name());

}  // namespace
