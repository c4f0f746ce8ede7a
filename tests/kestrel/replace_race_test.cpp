// The game renames a new save into place while kestrel-cli saves the same
// file: set, import and restore never replace a file they did not load. The
// game comes in through the seam, slowed into the moment between the last
// look and the new file taking the name, or just before the save begins.
// Windows' move has no exchange of names: there the game comes in at the
// flush of the new file, after which the name is looked at once more just
// before the move.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kestrel/rgsavegame.h"
#ifdef _WIN32
#include "platform/windows/windows_calls.h"
#else
#include "platform/posix/posix_calls.h"
#endif
#include "tests/kestrel/cli_run.h"
#include "tests/support/case_name.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// What the game does, run by the seam at the moment the test chooses.
std::function<void()> game_saves;

void game_saves_once() {
  if (!game_saves) return;
  std::function<void()> saving = game_saves;
  game_saves = nullptr;
  saving();
}

#ifdef _WIN32
BOOL WINAPI flush_after_the_game(HANDLE file) {
  game_saves_once();
  return original_windows_calls().flush_file_buffers(file);
}
#else
int exchange_after_the_game(const char* first, const char* second) {
  game_saves_once();
  return original_posix_calls().exchange(first, second);
}

int fsync_after_the_game(int fd) {
  game_saves_once();
  return original_posix_calls().fsync(fd);
}

// A file system without exchanges of names: the rename is the last step.
int no_exchange(const char*, const char*) {
  errno = EINVAL;
  return -1;
}
#endif

struct race_case {
  const char* name;
  std::vector<std::string> command;  // FILE stands for the savegame
  bool exchange;  // the file system swaps names: the game comes in just
                  // before they swap; without, at the first flush to disk
};

const race_case RACE_CASES[] = {
    {"Set", {"set", "FILE", "2", "total=5"}, true},
#ifndef _WIN32
    {"SetWithoutExchange", {"set", "FILE", "2", "total=5"}, false},
#endif
    {"Import", {"import", "FILE", "JSON"}, true},
    {"Restore", {"restore", "FILE", "1"}, true},
};

void PrintTo(const race_case& c, std::ostream* out) { *out << c.name; }

#ifdef _WIN32
void let_the_game_in(const race_case&) {
  windows_call_table table = original_windows_calls();
  table.flush_file_buffers = flush_after_the_game;
  set_windows_calls(table);
}

void restore_calls() { restore_windows_calls(); }
#else
void let_the_game_in(const race_case& c) {
  posix_call_table table = original_posix_calls();
  table.exchange = c.exchange ? exchange_after_the_game : no_exchange;
  if (!c.exchange) table.fsync = fsync_after_the_game;
  set_posix_calls(table);
}

void restore_calls() { restore_posix_calls(); }
#endif

class ReplaceRace : public testing::TestWithParam<race_case> {
 protected:
  void TearDown() override {
    game_saves = nullptr;
    restore_calls();
  }
};

TEST_P(ReplaceRace, TheGamesSaveSurvives) {
  const race_case& c = GetParam();
  TempDir folder;
  ScopedEnv data_home("XDG_DATA_HOME", folder.file("data").c_str());
  const std::string path = folder.file("game.sav");
  write_whole_file(path, example_savegame());
  // A backup for restore, and the JSON for import.
  ASSERT_EQ(run({"set", path, "4", "count=1"}).status, 0);
  const cli_run exported = run({"export", path});
  ASSERT_EQ(exported.status, 0) << exported.err;
  write_whole_file(folder.file("items.json"), exported.out);
  std::vector<std::string> command;
  for (const std::string& word : c.command)
    command.push_back(word == "FILE" ? path : word == "JSON" ? folder.file("items.json") : word);

  ItemPayload games_items = example_items();
  games_items.items[0].total = 321;
  const std::string games_save = example_savegame(games_items) + "the game's";
  const std::string games_new = folder.file("game.new");
  write_whole_file(games_new, games_save);
  game_saves = [&] {
    std::error_code error;
    std::filesystem::rename(games_new, path, error);
    ASSERT_FALSE(error) << error.message();
  };
  let_the_game_in(c);
  const cli_run result = run(command);
  restore_calls();

  EXPECT_EQ(game_saves, nullptr) << "the game never came in";
  EXPECT_EQ(read_whole_file(path), games_save);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Another program saved the savegame since it was read! Nothing was written"),
            std::string::npos)
      << result.err;
  // Nothing left beside the savegame but the JSON.
  std::set<std::string> names = folder.names();
  names.erase("data");
  names.erase("items.json");
  EXPECT_EQ(names, std::set<std::string>{"game.sav"});
}

INSTANTIATE_TEST_SUITE_P(Commands, ReplaceRace, testing::ValuesIn(RACE_CASES), case_name());

// The game saved between the load and the save: the save notices before it
// writes anything.
TEST(ReplaceRace, ASaveOverAFileWrittenSinceTheLoadWritesNothing) {
  TempDir folder;
  const std::string path = folder.file("game.sav");
  write_whole_file(path, example_savegame());
  CRGSaveGame savegame;
  ASSERT_TRUE(savegame.load(path.c_str()));
  savegame.get_item(2)->total = 1;
  const std::string games_save = example_savegame() + "later";
  write_whole_file(path, games_save);
  EXPECT_FALSE(savegame.save(path.c_str()));
  EXPECT_EQ(savegame_failure_text(savegame), "Another program saved the savegame since it was read!");
  EXPECT_EQ(read_whole_file(path), games_save);
  // Saved elsewhere, the content is not checked against that file.
  EXPECT_TRUE(savegame.save(folder.file("copy.sav").c_str()));
}

}  // namespace
