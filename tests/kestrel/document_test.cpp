// The editor's document without windows: its load and save messages, the
// changed-on-disk questions and the edits merged into a newer file, the lock
// another program holds, the backup that cannot be made, and the undo history
// with its joined edits. The questions are answered by scripted handlers; the
// views are recorders.
#include "kestrel/document/kestrel_doc.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/document/commands.h"
#include "framework/document/messages.h"
#include "kestrel/itemfields.h"
#include "kestrel/rgsavegame.h"
#include "platform/file_lock.h"
#ifdef _WIN32
#include "platform/windows/windows_calls.h"
#else
#include "platform/posix/posix_calls.h"
#endif
#include "tests/support/blocked_backups.h"
#include "tests/support/case_name.h"
#include "tests/support/run_program.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

const item_field& TOTAL = item_fields[0];
const item_field& MAX = item_fields[1];
const item_field& COUNT = item_fields[2];

// The example savegame's bytes with item index's total changed to value.
std::string with_total(int index, std::int32_t value) {
  ItemPayload items = example_items();
  items.items[index].total = value;
  return example_savegame(items);
}

// What the document told its views: item changes (index, show) and the
// framework's refresh and start calls.
class RecordingDisplay : public item_display, public fw::DocumentView {
 public:
  std::vector<std::pair<int, bool>> changes;
  int refreshes = 0;
  int initial_shows = 0;
  void show_item() override {}
  void item_changed(int index, bool show) override { changes.emplace_back(index, show); }
  void on_initial_show() override { ++initial_shows; }
  void on_refresh() override { ++refreshes; }
};

// The document with every question answered by script and noted: the
// message boxes, the save-changes, yes/no and choice questions, the busy
// cursor.
class DocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    fw::set_message_box_handler([this](const std::string& text, fw::box_icon icon) {
      messages.push_back(text);
      icons.push_back(icon);
    });
    fw::set_save_changes_handler([this](const std::string&) {
      ++save_questions;
      return save_answer;
    });
    fw::set_yes_no_handler([this](const std::string& text) {
      yes_no_questions.push_back(text);
      return yes_answer;
    });
    fw::set_choice_handler([this](const std::string& text, const std::vector<std::string>& answers, int) {
      choice_questions.push_back(text);
      choices_offered.push_back(answers);
      if (while_asked) while_asked();
      if (!choice_answers.empty()) {
        const int answer = choice_answers.front();
        choice_answers.erase(choice_answers.begin());
        return answer;
      }
      return 0;
    });
    fw::set_busy_handler([this](bool busy) { busy_calls.push_back(busy); });
    document.on_note = [this](const std::string& text) { notes.push_back(text); };
    document.add_view(&display);
    document.add_display(&display);
  }

  void TearDown() override {
    document.remove_display(&display);
    document.remove_view(&display);
    fw::set_message_box_handler({});
    fw::set_save_changes_handler({});
    fw::set_yes_no_handler({});
    fw::set_choice_handler({});
    fw::set_busy_handler({});
  }

  std::string make_file(const std::string& name, const std::string& content) {
    const std::string path = folder.file(name);
    write_whole_file(path, content);
    return path;
  }
  // The example savegame, opened as the document's file.
  std::string open_example() {
    const std::string path = make_file("savegame.sav", example_savegame());
    EXPECT_EQ(document.file_open(path), fw::open_result::opened);
    return path;
  }
  // One edit as the form makes it: the value, then the box left.
  void edit(int index, const item_field& field, std::int32_t value) {
    document.change_value(index, field, value);
    document.seal_edit();
  }

  TempDir folder;
  CKestrelDoc document;
  RecordingDisplay display;
  std::vector<std::string> messages;
  std::vector<fw::box_icon> icons;
  int save_questions = 0;
  fw::save_answer save_answer = fw::save_answer::cancel;
  std::vector<std::string> yes_no_questions;
  bool yes_answer = true;
  std::vector<std::string> choice_questions;
  std::vector<std::vector<std::string>> choices_offered;
  std::vector<int> choice_answers;  // answers in turn, then the first answer
  std::function<void()> while_asked;  // runs while a choice question is open
  std::vector<bool> busy_calls;
  std::vector<std::string> notes;
};

struct message_case {
  const char* name;
  const char* action;   // "open X", "save" (nothing loaded), "save as X"
  const char* message;  // %s: the file the action names
};

const message_case MESSAGE_CASES[] = {
    {"NotASavegame", "open notsave.sav",
     "Error loading file '%s'!\n\n     File is not a Redguard savegame format!"},
    {"MissingFile", "open missing.sav",
     "Error loading file '%s'!\n\n     Failed to open file! (No such file or directory)"},
    {"AFolder", "open afolder", "Error loading file '%s'!\n\n     Failed to open file! (Is a directory)"},
    {"APipe", "open pipe",
     "Error loading file '%s'!\n\n     This is no regular file (a pipe, a device or a socket)!"},
    {"NothingToSave", "save", "Nothing to save!  You must first load a savegame..."},
    {"SaveWhereNoFolderIs", "save as no/such/folder.sav",
     "Error saving file '%s'!\n\n     Failed to open file! (No such file or directory)"},
    {"SaveOntoAFolder", "save as afolder",
     "Error saving file '%s'!\n\n     Failed to open file! (Is a directory)"},
};

void PrintTo(const message_case& c, std::ostream* out) { *out << c.action; }

class DocumentMessages : public DocumentTest, public testing::WithParamInterface<message_case> {};

TEST_P(DocumentMessages, TellWhatFailedAndWhy) {
  const message_case& c = GetParam();
  const std::string action = c.action;
  make_file("notsave.sav", SavegameBytes().items(example_items()).end());
  std::filesystem::create_directory(folder.file("afolder"));
  std::string named;
  if (action.rfind("open ", 0) == 0) named = folder.file(action.substr(5));
  if (action.rfind("save as ", 0) == 0) named = folder.file(action.substr(8));
  if (action == "open pipe") {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows folder holds no pipe";
#else
    ASSERT_EQ(mkfifo(named.c_str(), 0600), 0);
#endif
  }
  std::string expected = c.message;
  if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, named);
  std::string chosen;
  document.choose_save_path = [&](const std::string&) { return std::optional<std::string>(chosen); };
  if (action.rfind("open ", 0) == 0) {
    EXPECT_EQ(document.file_open(named), fw::open_result::failed);
  } else if (action == "save") {
    chosen = folder.file("written.sav");
    EXPECT_FALSE(document.file_save());
    EXPECT_FALSE(std::filesystem::exists(chosen));
  } else {
    open_example();
    chosen = named;
    EXPECT_FALSE(document.file_save_as());
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], expected);
  EXPECT_EQ(icons[0], fw::box_icon::warning);
}

INSTANTIATE_TEST_SUITE_P(LoadAndSave, DocumentMessages, testing::ValuesIn(MESSAGE_CASES), case_name());

// The savegame as the game saves it later: its STAT record grown, and
// items of its own.
std::string games_save(const ItemPayload& items) {
  std::string title = "Kestrel example savegame";
  title.resize(64, '\0');
  return SavegameBytes()
      .record("SVGM", title)
      .record("STAT", patterned_payload(260, 9))
      .record("FLAG", patterned_payload(512, 2))
      .record("OBJS", patterned_payload(1024, 3))
      .items(items)
      .record("WRLD", patterned_payload(300, 4))
      .end();
}

// The game saves meanwhile: Save asks first, and its default answer puts
// the player's fields into the game's file, keeping its other records and
// its own item changes; Cancel writes nothing.
TEST_F(DocumentTest, ChangedOnDiskMergesTheEditsIntoTheNewerFile) {
  for (const int answer : {0, 2}) {
    SCOPED_TRACE(answer == 0 ? "merge" : "cancel");
    choice_questions.clear();
    const std::string path = open_example();
    edit(2, TOTAL, 12);
    ItemPayload games_items = example_items();
    games_items.items[4].count = 9;
    const std::string game = games_save(games_items);
    write_whole_file(path, game);
    choice_answers = {answer};
    document.file_save();
    ASSERT_EQ(choice_questions.size(), 1u);
    EXPECT_NE(choice_questions[0].find(path), std::string::npos);
    EXPECT_EQ(choices_offered.back(), (std::vector<std::string>{"&Merge Edits", "&Reload", "Cancel"}));
    ItemPayload merged = games_items;
    merged.items[2].total = 12;
    EXPECT_EQ(read_whole_file(path), answer == 0 ? games_save(merged) : game);
    EXPECT_EQ(document.is_modified(), answer != 0);
    EXPECT_TRUE(notes.empty());
    document.set_modified(false);
  }
}

// A field both changed keeps the player's value, and the note names it;
// Keep Edits on activation does not spare the later Save its question.
TEST_F(DocumentTest, KeepEditsThenSaveMergesAndNamesWhatBothChanged) {
  const std::string path = open_example();
  edit(2, TOTAL, 12);
  edit(4, COUNT, 6);
  ItemPayload games_items = example_items();
  games_items.items[2].total = 500;  // both
  games_items.items[4].count = 3;    // as before: the player's 6 goes in
  games_items.items[5].max = 8;      // the game's alone
  write_whole_file(path, games_save(games_items));
  choice_answers = {1};  // Keep Edits
  document.on_activated();
  ASSERT_EQ(choice_questions.size(), 1u);
  EXPECT_TRUE(document.file_save());
  ASSERT_EQ(choice_questions.size(), 2u);
  ItemPayload merged = games_items;
  merged.items[2].total = 12;
  merged.items[4].count = 6;
  EXPECT_EQ(read_whole_file(path), games_save(merged));
  EXPECT_EQ(notes, (std::vector<std::string>{"Changed by the game too, your value kept: 2 - gold: total."}));
  EXPECT_EQ(document.savegame.get_item(5)->max, 8);
  EXPECT_FALSE(document.is_modified());
  // The next save is over the file as merged: nothing to ask.
  edit(5, MAX, 1);
  EXPECT_TRUE(document.file_save());
  EXPECT_EQ(choice_questions.size(), 2u);
}

// Two editors on one file: the second one's save keeps the first one's edit.
TEST_F(DocumentTest, TwoEditorsOnOneFileKeepBothEdits) {
  const std::string path = open_example();
  CKestrelDoc other;
  ASSERT_EQ(other.file_open(path), fw::open_result::opened);
  other.change_value(4, COUNT, 7);
  edit(2, TOTAL, 12);
  ASSERT_TRUE(other.file_save());
  EXPECT_TRUE(document.file_save());
  EXPECT_EQ(choice_questions.size(), 1u);
  ItemPayload both = example_items();
  both.items[4].count = 7;
  both.items[2].total = 12;
  EXPECT_EQ(read_whole_file(path), example_savegame(both));
}

std::function<void()> game_renames_in;

void let_the_game_rename() {
  if (game_renames_in) {
    std::function<void()> renaming = game_renames_in;
    game_renames_in = nullptr;
    renaming();
  }
}

// The last moment of the save: on Linux the exchange of the two names; on
// Windows, whose move has no exchange, the flush of the new file, after
// which the name is looked at once more just before the move.
#ifdef _WIN32
BOOL WINAPI flush_after_the_game(HANDLE file) {
  let_the_game_rename();
  return original_windows_calls().flush_file_buffers(file);
}

void rename_at_the_last_moment() {
  windows_call_table table = original_windows_calls();
  table.flush_file_buffers = flush_after_the_game;
  set_windows_calls(table);
}

void restore_system_calls() { restore_windows_calls(); }
#else
int exchange_after_the_game(const char* first, const char* second) {
  let_the_game_rename();
  return original_posix_calls().exchange(first, second);
}

void rename_at_the_last_moment() {
  posix_call_table table = original_posix_calls();
  table.exchange = exchange_after_the_game;
  set_posix_calls(table);
}

void restore_system_calls() { restore_posix_calls(); }
#endif

// The game renames its save into place at the last moment of the editor's
// save (on Linux after every look): the edits go into the game's file,
// unasked.
TEST_F(DocumentTest, SaveRacedByTheGameMergesIntoItsFile) {
  const std::string path = open_example();
  edit(2, TOTAL, 12);
  ItemPayload games_items = example_items();
  games_items.items[4].count = 9;
  const std::string games_new = make_file("game.new", games_save(games_items));
  game_renames_in = [&] { std::filesystem::rename(games_new, path); };
  rename_at_the_last_moment();
  const bool saved = document.file_save();
  restore_system_calls();
  EXPECT_TRUE(saved);
  EXPECT_EQ(game_renames_in, nullptr);
  ItemPayload merged = games_items;
  merged.items[2].total = 12;
  EXPECT_EQ(read_whole_file(path), games_save(merged));
  EXPECT_TRUE(choice_questions.empty());
  EXPECT_FALSE(document.is_modified());
}

// The file was moved away while open: Save says it is gone, once, and
// writes it anew, saves it elsewhere, or does nothing.
TEST_F(DocumentTest, AFileGoneIsSaidToBeGone) {
  for (const int answer : {0, 1, 2}) {
    SCOPED_TRACE(answer);
    choice_questions.clear();
    choices_offered.clear();
    const std::string path = open_example();
    edit(2, TOTAL, 12);
    std::filesystem::rename(path, folder.file("moved.sav"));
    const std::string elsewhere = folder.file("elsewhere.sav");
    document.choose_save_path = [&](const std::string&) { return std::optional<std::string>(elsewhere); };
    choice_answers = {answer};
    EXPECT_EQ(document.file_save(), answer != 2);
    ASSERT_EQ(choice_questions.size(), 1u);
    EXPECT_NE(choice_questions[0].find("'" + path + "' no longer exists"), std::string::npos) << choice_questions[0];
    EXPECT_EQ(choices_offered[0], (std::vector<std::string>{"&Save", "Save &As...", "Cancel"}));
    EXPECT_EQ(std::filesystem::exists(path), answer == 0);
    const std::string written = answer == 0 ? path : elsewhere;
    if (answer != 2) {
      EXPECT_EQ(read_whole_file(written), with_total(2, 12));
    }
    EXPECT_EQ(document.is_modified(), answer == 2);
    EXPECT_TRUE(messages.empty());
    std::filesystem::remove(elsewhere);
    document.set_modified(false);
  }
}

// The changed-on-disk question is asked with the file free: kestrel-cli
// changes the same file while it is open and finishes; Cancel then keeps
// its change.
TEST_F(DocumentTest, QuestionLeavesTheFileFreeForAnotherProgram) {
  const std::string path = open_example();
  edit(0, TOTAL, 12);
  write_whole_file(path, example_savegame() + "more");
  int cli_status = -1;
  while_asked = [&] {
    cli_status = run_program(KESTREL_CLI_PROGRAM, "set --wait 2 " + shell_word(path) + " 5 count=77").exit_status;
  };
  choice_answers = {2};  // Cancel
  document.file_save();
  EXPECT_EQ(cli_status, 0);
  ASSERT_EQ(choices_offered.size(), 1u);
  EXPECT_EQ(choices_offered[0], (std::vector<std::string>{"&Merge Edits", "&Reload", "Cancel"}));
  CRGSaveGame on_disk;
  ASSERT_TRUE(on_disk.load(path.c_str()));
  EXPECT_EQ(on_disk.get_item(5)->count, 77);
  EXPECT_TRUE(document.is_modified());
}

// The game saves again between the answer and the save: the edits go into
// the file as it is under the lock, without a second question.
TEST_F(DocumentTest, FileChangedAgainAfterTheAnswerGetsTheEdits) {
  const std::string path = open_example();
  edit(2, TOTAL, 12);
  write_whole_file(path, example_savegame() + "more");
  int asked = 0;
  while_asked = [&] {
    if (++asked == 1) write_whole_file(path, example_savegame() + "again, longer");
  };
  document.file_save();
  EXPECT_EQ(choice_questions.size(), 1u);
  EXPECT_EQ(read_whole_file(path), with_total(2, 12) + "again, longer");
  EXPECT_FALSE(document.is_modified());
}

// Reload loads the file from disk; the views show it again where they were.
TEST_F(DocumentTest, ReloadAnswerLoadsTheFileFromDisk) {
  const std::string path = open_example();
  edit(2, TOTAL, 12);
  write_whole_file(path, with_total(2, 500));
  const int shows = display.initial_shows;
  choice_answers = {1};  // Reload
  document.file_save();
  EXPECT_EQ(read_whole_file(path), with_total(2, 500));
  EXPECT_FALSE(document.is_modified());
  EXPECT_EQ(document.savegame.get_item(2)->total, 500);
  EXPECT_EQ(display.initial_shows, shows);
  EXPECT_GT(display.refreshes, 0);
  EXPECT_TRUE(messages.empty());
}

// Another program holds the lock (flock(1), kestrel-cli in the middle of a
// set; here a second holder of the same lock): after a second a busy
// cursor, after the limit a message, nothing written; a load the same.
struct held_lock_case {
  const char* name;
  bool save;
  const char* message;  // %s: the file
};

const held_lock_case HELD_LOCK_CASES[] = {
    {"Save", true, "Error saving file '%s'!\n\n     Another program is using the savegame! Nothing was written."},
    {"Open", false, "Error loading file '%s'!\n\n     Another program is using the savegame!"},
};

void PrintTo(const held_lock_case& c, std::ostream* out) { *out << c.name; }

class HeldLock : public DocumentTest, public testing::WithParamInterface<held_lock_case> {};

TEST_P(HeldLock, ShowsABusyCursorThenGivesUp) {
  const held_lock_case& c = GetParam();
  const std::string path = open_example();
  document.lock_limit = std::chrono::milliseconds(1500);
  edit(0, TOTAL, 12);
  auto held = std::make_unique<file_lock>();
  ASSERT_TRUE(held->lock(path.c_str()));
  save_answer = fw::save_answer::no;
  const auto started = std::chrono::steady_clock::now();
  if (c.save) {
    EXPECT_FALSE(document.file_save());
  } else {
    EXPECT_EQ(document.file_open(path), fw::open_result::failed);
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  held.reset();
  EXPECT_TRUE(elapsed >= 1500 && elapsed < 4500) << elapsed;
  ASSERT_FALSE(busy_calls.empty());
  EXPECT_EQ(busy_calls.front(), true);
  EXPECT_EQ(busy_calls.back(), false);
  std::string expected = c.message;
  expected.replace(expected.find("%s"), 2, path);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], expected);
  EXPECT_EQ(read_whole_file(path), example_savegame());
}

INSTANTIATE_TEST_SUITE_P(SaveAndOpen, HeldLock, testing::ValuesIn(HELD_LOCK_CASES), case_name());

// The user comes back to the window after the game saved: an unmodified
// document is loaded again at once; a modified one asks, and Keep Edits is
// not asked again for the same change.
struct activation_case {
  const char* name;
  bool modified;
  int answer;  // -1: not asked
  std::int32_t total;
  bool broken;  // the file on disk is no savegame now
};

const activation_case ACTIVATION_CASES[] = {
    {"UnmodifiedReloads", false, -1, 500, false},
    {"ModifiedReload", true, 0, 500, false},
    {"ModifiedKeepEdits", true, 1, 12, false},
    // The failed load is told once, not again at each activation (closing
    // its message box activates the window).
    {"UnmodifiedNoSavegameNow", false, -1, 250, true},
    {"ModifiedReloadNoSavegameNow", true, 0, 12, true},
};

void PrintTo(const activation_case& c, std::ostream* out) { *out << c.name; }

class ChangedFileOnActivation : public DocumentTest, public testing::WithParamInterface<activation_case> {};

TEST_P(ChangedFileOnActivation, ReloadsOrAsksOnce) {
  const activation_case& c = GetParam();
  const std::string path = open_example();
  if (c.modified) edit(2, TOTAL, 12);
  write_whole_file(path, c.broken ? std::string("not a savegame") : with_total(2, 500));
  if (c.answer >= 0) choice_answers = {c.answer};
  const int shows = display.initial_shows;
  for (int activation = 0; activation < 2; ++activation) document.on_activated();
  EXPECT_EQ(choice_questions.size(), c.answer >= 0 ? 1u : 0u);
  if (c.answer >= 0) {
    EXPECT_EQ(choices_offered[0], (std::vector<std::string>{"&Reload", "&Keep Edits"}));
  }
  EXPECT_EQ(messages.size(), c.broken ? 1u : 0u);
  EXPECT_EQ(document.savegame.get_item(2)->total, c.total);
  EXPECT_EQ(document.is_modified(), c.answer == 1 || (c.broken && c.modified));
  EXPECT_EQ(display.initial_shows, shows);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChangedFileOnActivation, testing::ValuesIn(ACTIVATION_CASES), case_name());

// The data folder cannot take a backup: the document asks whether to save
// without one.
TEST_F(DocumentTest, BackupThatCannotBeMadeAsks) {
  for (const bool without : {true, false}) {
    SCOPED_TRACE(without ? "yes saves without" : "no writes nothing");
    yes_no_questions.clear();
    const std::string path = open_example();
    const BlockedBackups backups(folder);
    const std::string blocked = backups.path();
    edit(2, TOTAL, 12);
    yes_answer = without;
    document.file_save();
    ASSERT_EQ(yes_no_questions.size(), 1u);
    EXPECT_EQ(yes_no_questions[0].rfind("Cannot make a backup in " + blocked, 0), 0u) << yes_no_questions[0];
    const std::string end = "Save without a backup?";
    EXPECT_EQ(yes_no_questions[0].substr(yes_no_questions[0].size() - end.size()), end);
    EXPECT_EQ(read_whole_file(path), without ? with_total(2, 12) : example_savegame());
    EXPECT_EQ(document.is_modified(), !without);
    EXPECT_TRUE(messages.empty());
  }
}

// File > Restore Backup: the backup chosen is loaded under the file's
// lock and is the document's content, to be saved over the file; while
// another program holds the file, nothing is restored.
struct restore_case {
  const char* name;
  bool held;  // another program holds the file's lock
};

const restore_case RESTORE_CASES[] = {
    {"TheChosenBackupIsSavedOverTheFile", false},
    {"NotWhileAnotherProgramHoldsTheFile", true},
};

void PrintTo(const restore_case& c, std::ostream* out) { *out << c.name; }

class RestoreBackup : public DocumentTest, public testing::WithParamInterface<restore_case> {};

TEST_P(RestoreBackup, UnderTheFilesLock) {
  const restore_case& c = GetParam();
  ScopedEnv data_home("XDG_DATA_HOME", folder.file("data").c_str());
  document.lock_limit = std::chrono::milliseconds(300);
  // Saved twice: the backups are the example and total 11.
  const std::string path = open_example();
  for (const std::int32_t total : {11, 22}) {
    edit(2, TOTAL, total);
    ASSERT_TRUE(document.file_save());
  }
  // Another program's edit holds the file, as kestrel-cli's does.
  auto held = std::make_unique<file_lock>();
  if (c.held) {
    ASSERT_TRUE(held->lock(path.c_str()));
  }
  document.choose_backup = [&](const std::string& asked, const std::vector<savegame_backup>& backups) {
    EXPECT_EQ(asked, path);
    EXPECT_EQ(backups.size(), 2u);
    return 0;  // the newest: total 11
  };
  const bool restored = document.restore_from_backups();
  held.reset();
  EXPECT_EQ(restored, !c.held);
  if (c.held) {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Another program is using the savegame!"), std::string::npos) << messages[0];
    EXPECT_EQ(document.savegame.get_item(2)->total, 22);
    EXPECT_FALSE(document.is_modified());
    EXPECT_EQ(read_whole_file(path), with_total(2, 22));
    return;
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(document.is_modified());
  EXPECT_EQ(document.savegame.get_item(2)->total, 11);
  ASSERT_TRUE(document.file_save());
  EXPECT_TRUE(choice_questions.empty());
  EXPECT_EQ(read_whole_file(path), with_total(2, 11));
}

INSTANTIATE_TEST_SUITE_P(Document, RestoreBackup, testing::ValuesIn(RESTORE_CASES), case_name());

// A savegame that no longer loads (damaged or gone) but has a backup: the
// open offers the backup in its place; the one chosen is the content,
// modified, and Save writes it over the file, keeping the damaged one in a
// backup. Declining either question leaves the file and the open failed.
struct broken_open_case {
  const char* name;
  bool backed_up;      // a save made a backup before the damage
  bool removed;        // the file is gone, not damaged
  int offer_answer;    // 0 restores, 1 declines
  int dialog_answer;   // the backup chosen, -1 cancels
  bool opened;
};

const broken_open_case BROKEN_OPEN_CASES[] = {
    {"DamagedRestored", true, false, 0, 0, true},
    {"OfferDeclined", true, false, 1, 0, false},
    {"DialogCancelled", true, false, 0, -1, false},
    {"GoneRestored", true, true, 0, 0, true},
    {"NoBackupIsAMessage", false, false, 0, 0, false},
};

void PrintTo(const broken_open_case& c, std::ostream* out) { *out << c.name; }

class BrokenOpen : public DocumentTest, public testing::WithParamInterface<broken_open_case> {};

TEST_P(BrokenOpen, OffersABackupInItsPlace) {
  const broken_open_case& c = GetParam();
  const std::string path = open_example();
  if (c.backed_up) {
    edit(2, TOTAL, 12);
    ASSERT_TRUE(document.file_save());
  }
  const std::string damaged = "SVGM but no more";
  if (c.removed) {
    std::filesystem::remove(path);
  } else {
    write_whole_file(path, damaged);
  }
  std::vector<savegame_backup> offered;
  document.choose_backup = [&](const std::string& asked, const std::vector<savegame_backup>& backups) {
    EXPECT_EQ(asked, path);
    offered = backups;
    return c.dialog_answer;
  };
  choice_answers = {c.offer_answer};
  messages.clear();
  EXPECT_EQ(document.file_open(path) == fw::open_result::opened, c.opened);
  if (!c.backed_up) {
    EXPECT_TRUE(choice_questions.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Error loading file '" + path + "'!", 0), 0u) << messages[0];
    return;
  }
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(choice_questions.size(), 1u);
  EXPECT_EQ(choice_questions[0].rfind("Error loading file '" + path + "'!", 0), 0u) << choice_questions[0];
  EXPECT_EQ(choices_offered[0], (std::vector<std::string>{"&Restore Backup...", "Cancel"}));
  EXPECT_EQ(offered.size(), c.offer_answer == 0 ? 1u : 0u);
  EXPECT_EQ(std::filesystem::exists(path), !c.removed);
  if (!c.opened) {
    EXPECT_EQ(read_whole_file(path), damaged);
    return;
  }
  EXPECT_EQ(document.path(), path);
  EXPECT_TRUE(document.is_modified());
  EXPECT_EQ(document.savegame.get_item(2)->total, 250);
  ASSERT_TRUE(document.file_save());
  EXPECT_EQ(choice_questions.size(), 1u) << "the restored content is saved without a question";
  EXPECT_EQ(read_whole_file(path), example_savegame());
  EXPECT_FALSE(document.is_modified());
  const std::vector<savegame_backup> kept = list_backups(path);
  ASSERT_FALSE(kept.empty());
  if (!c.removed) {
    EXPECT_EQ(read_whole_file(kept[0].path), damaged);
  }
}

INSTANTIATE_TEST_SUITE_P(Document, BrokenOpen, testing::ValuesIn(BROKEN_OPEN_CASES), case_name());

// Each edit is one step, across items; Undo and Redo show the item they
// change; the modified mark follows the clean point that load and save set.
TEST_F(DocumentTest, UndoAndRedoAcrossItemsAndTheCleanState) {
  const std::string path = open_example();
  EXPECT_FALSE(document.is_enabled(fw::ID_EDIT_UNDO));
  EXPECT_FALSE(document.is_enabled(fw::ID_EDIT_REDO));
  for (std::int32_t typed : {4, 40, 400, 4000}) document.change_value(2, TOTAL, typed);  // one step
  document.seal_edit();
  edit(3, MAX, 77);
  EXPECT_TRUE(document.is_enabled(fw::ID_EDIT_UNDO));
  EXPECT_TRUE(document.is_modified());
  display.changes.clear();
  document.run_command(fw::ID_EDIT_UNDO);
  EXPECT_EQ(display.changes, (std::vector<std::pair<int, bool>>{{3, true}}));
  EXPECT_EQ(document.savegame.get_item(3)->max, 0);
  EXPECT_EQ(document.savegame.get_item(2)->total, 4000);
  document.run_command(fw::ID_EDIT_UNDO);
  // Back on the item it changed, and at the file as loaded: not modified.
  EXPECT_EQ(display.changes.back(), std::make_pair(2, true));
  EXPECT_EQ(document.savegame.get_item(2)->total, 250);
  EXPECT_FALSE(document.is_modified());
  EXPECT_FALSE(document.is_enabled(fw::ID_EDIT_UNDO));
  EXPECT_TRUE(document.is_enabled(fw::ID_EDIT_REDO));
  document.run_command(fw::ID_EDIT_REDO);
  document.run_command(fw::ID_EDIT_REDO);
  EXPECT_EQ(display.changes.back(), std::make_pair(3, true));
  EXPECT_EQ(document.savegame.get_item(3)->max, 77);
  EXPECT_TRUE(document.is_modified());
  // A save is the new clean point; undoing past it marks the document again.
  document.file_save();
  EXPECT_FALSE(document.is_modified());
  document.run_command(fw::ID_EDIT_UNDO);
  EXPECT_TRUE(document.is_modified());
  document.file_save();
  CRGSaveGame saved;
  ASSERT_TRUE(saved.load(path.c_str()));
  EXPECT_EQ(saved.get_item(2)->total, 4000);
  EXPECT_EQ(saved.get_item(3)->max, 0);
  // A new edit after an undo drops what could have been redone.
  edit(0, COUNT, 5);
  EXPECT_FALSE(document.is_enabled(fw::ID_EDIT_REDO));
  // A load starts the history again.
  save_answer = fw::save_answer::no;
  EXPECT_EQ(document.file_open(path), fw::open_result::opened);
  EXPECT_FALSE(document.is_enabled(fw::ID_EDIT_UNDO));
  EXPECT_FALSE(document.is_enabled(fw::ID_EDIT_REDO));
  EXPECT_FALSE(document.is_modified());
}

// Changes join one step only while they are of the same field of the same
// item and the step is not sealed; a change to the value it has is none.
struct join_case {
  const char* name;
  int second_index;
  const item_field* second_field;
  bool sealed_between;
  int steps;
};

const join_case JOIN_CASES[] = {
    {"SameFieldSameItemJoin", 2, &TOTAL, false, 1},
    {"SealedStepsStayApart", 2, &TOTAL, true, 2},
    {"AnotherFieldIsAStepOfItsOwn", 2, &MAX, false, 2},
    {"AnotherItemIsAStepOfItsOwn", 4, &TOTAL, false, 2},
};

void PrintTo(const join_case& c, std::ostream* out) { *out << c.name; }

class JoinedEdits : public DocumentTest, public testing::WithParamInterface<join_case> {};

TEST_P(JoinedEdits, UndoStepsAsTheUserMadeThem) {
  const join_case& c = GetParam();
  open_example();
  const std::int32_t second_before = item_field_value(document.savegame, c.second_index, *c.second_field);
  document.change_value(2, TOTAL, 31);
  document.change_value(2, TOTAL, 31);  // the value it has: no step
  if (c.sealed_between) document.seal_edit();
  document.change_value(c.second_index, *c.second_field, 32);
  int steps = 0;
  while (document.history().can_undo()) {
    document.undo();
    ++steps;
  }
  EXPECT_EQ(steps, c.steps);
  EXPECT_EQ(document.savegame.get_item(2)->total, 250);
  EXPECT_EQ(item_field_value(document.savegame, c.second_index, *c.second_field), second_before);
  EXPECT_FALSE(document.is_modified());
}

INSTANTIATE_TEST_SUITE_P(Steps, JoinedEdits, testing::ValuesIn(JOIN_CASES), case_name());

}  // namespace
