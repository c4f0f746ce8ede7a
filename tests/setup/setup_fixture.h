// A setup engine in folders of its own: a source folder that is the current
// folder (with setup.ini and the files to install), a Windows, a system and
// a Programs folder, all in a temporary folder, and a front-end that plays
// the user.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup/engine/install.h"
#include "setup/engine/setup_log.h"
#include "setup/engine/setup_type.h"
#include "tests/support/lines.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

inline lines file_lines(const std::string& name) { return split_lines(read_whole_file(name)); }

// Plays the user of an install run and records what the run showed.
class ScriptedFrontend : public install_frontend {
 public:
  lines positions;
  lines destinations;
  lines questions;           // destinations of the overwrite questions
  int cancel_on_pass = -1;   // the pass (from 0) at which Cancel is confirmed
  overwrite_answer answer = overwrite_answer::skip;

  void show_progress(const char* position, const char* destination) override {
    positions.push_back(position);
    destinations.push_back(destination);
  }
  bool cancel_confirmed() override {
    return static_cast<int>(positions.size()) - 1 == cancel_on_pass;
  }
  overwrite_answer ask_overwrite(const char* destination) override {
    questions.push_back(destination);
    return answer;
  }
};

// Public, so that tables of cases can reach the folders and the engine.
class SetupTest : public testing::Test {
 public:
  TempDir temp;
  const std::string source = temp.file("source");
  const std::string windows = temp.file("windows");
  const std::string system = temp.file("system");
  const std::string programs = temp.file("programs");
  ScopedEnv windows_env{"SETUP_WINDOWS_DIR", windows.c_str()};
  ScopedEnv system_env{"SETUP_SYSTEM_DIR", system.c_str()};
  ScopedEnv programs_env{"SETUP_PROGRAMS_DIR", programs.c_str()};
  // The install folder when none is configured.
  const std::string home = temp.file("home");
  ScopedEnv home_env{"HOME", home.c_str()};
  const std::string apps = temp.file("Apps");
  // The toolset's own uninstaller, which the setup copies when the package
  // has none.
  const std::string toolset_uninstaller = temp.file("toolset/uninstal");
  ScopedEnv uninstaller_env{"SETUP_UNINSTALLER", toolset_uninstaller.c_str()};
  std::string install = apps + "/Star Chart/";
  std::filesystem::path saved_folder = std::filesystem::current_path();
  std::unique_ptr<SETUP_TYPE> setup;

  void SetUp() override {
    for (const std::string& folder : {source, windows, system, programs, home})
      std::filesystem::create_directories(folder);
    std::filesystem::create_directories(temp.file("toolset"));
    write_whole_file(toolset_uninstaller, "#!/bin/sh\n");
    std::filesystem::current_path(source);
    setup = std::make_unique<SETUP_TYPE>();
  }
  void TearDown() override {
    setup.reset();
    std::filesystem::current_path(saved_folder);
  }

  // A file of the source folder.
  void source_file(const std::string& name, const std::string& content) {
    std::filesystem::path path = std::filesystem::path(source) / name;
    std::filesystem::create_directories(path.parent_path());
    write_whole_file(path.string(), content);
  }

  // Writes setup.ini from the given lines and loads it.
  bool load(const lines& config) {
    std::string text;
    for (const std::string& line : config) text += line + "\n";
    source_file("setup.ini", text);
    return setup->load_config("setup.ini");
  }

  // Loads the configuration of Star Chart into install, with these lines.
  void configure(const lines& more) {
    lines config = {"apptitle = Star Chart", "installpath = " + install};
    config.insert(config.end(), more.begin(), more.end());
    ASSERT_TRUE(load(config));
  }

  // Takes one of the folders away, as when the platform has none.
  static void forget_folder(std::string& folder) { folder.clear(); }

  // Opens the setup log and gives back its full name.
  std::string open_log() {
    std::string name;
    EXPECT_TRUE(setup->log.open_setup_log(name));
    return windows + "/" + name;
  }

  // The log's lines after its opening lines (header, title, e-mail, the log
  // folder when it was created, the log itself), without the files' "Stamp"
  // lines, whose times differ from run to run.
  lines logged_after_opening(const std::string& log) {
    lines all = file_lines(log);
    std::size_t opening = 0;
    while (opening < all.size() && all[opening].rfind("MkFile=", 0) != 0) ++opening;
    lines after;
    for (std::size_t i = opening + 1; i < all.size(); ++i)
      if (all[i].rfind("Stamp=", 0) != 0) after.push_back(all[i]);
    return after;
  }
};
