// A Wine prefix for one test, in a temporary folder, with the game's
// registry key written as Wine writes it.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

// A Wine prefix in a temporary folder with drive C: linked as Wine links it
// (dosdevices/c: -> ../drive_c), and a start folder beside it that is the
// current folder during the test. The home folder is an empty one beside
// them, so that no launcher of the user's own is looked in.
class WinePrefixTest : public testing::Test {
 protected:
  TempDir temp;
  const std::string root = std::filesystem::canonical(temp.path()).string();
  const std::string prefix = root + "/prefix";
  const std::string home = root + "/home";
  ScopedEnv wine{"WINEPREFIX", prefix.c_str()};
  ScopedEnv home_folder{"HOME", home.c_str()};
  ScopedEnv config_home{"XDG_CONFIG_HOME", nullptr};
  ScopedEnv cache_home{"XDG_CACHE_HOME", nullptr};
  ScopedEnv data_home{"XDG_DATA_HOME", nullptr};
  ScopedEnv named_folder{"KESTREL_SAVEGAME_DIR", nullptr};
  std::filesystem::path start_folder;

  void SetUp() override {
    std::filesystem::create_directories(prefix + "/drive_c");
    std::filesystem::create_directories(prefix + "/dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    std::filesystem::create_directories(root + "/start");
    start_folder = std::filesystem::current_path();
    std::filesystem::current_path(root + "/start");
  }
  void TearDown() override { std::filesystem::current_path(start_folder); }

  // The game's key with the value line given after its name's "=".
  void installed(const std::string& data) {
    write_whole_file(prefix + "/system.reg",
                     "WINE REGISTRY Version 2\n\n"
                     "[Software\\\\Bethesda\\\\Redguard\\\\1.00.000] 1797914705\n"
                     "#time=1dd91cf369ec822\n"
                     "\"Installed Path\"=" +
                         data + "\n");
  }
  void make(const std::string& below_root) { std::filesystem::create_directories(root + "/" + below_root); }
};
