// The framework's document without windows: the save-changes question and
// its answers, what New, Open and Save do to the path, title and modified
// mark, and the command routing.
#include "framework/document/document.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/document/commands.h"
#include "framework/document/messages.h"
#include "framework/document/undo_stack.h"
#include "tests/support/case_name.h"

namespace {

using fw::open_result;
using fw::save_answer;

// A document whose hooks succeed or fail as the test says and note each call.
class ScriptedDocument : public fw::Document {
 public:
  // Both flags are read at each hook call, so a test can let its first open succeed and then make
  // the next open or save fail.
  bool open_succeeds = true;
  bool save_succeeds = true;
  // Noted before the hook gives its result, so failed attempts are listed too. Tests clear it
  // after their setup to see only what the command under test calls.
  std::vector<std::string> calls;

  bool open_document(const std::string& path) override {
    calls.push_back("open " + path);
    return open_succeeds;
  }
  bool save_document(const std::string& path) override {
    calls.push_back("save " + path);
    return save_succeeds;
  }
  void clear_document() override { calls.push_back("clear"); }
};

// Counts the two notices apart: a view is shown from the start after an open, but only refreshed
// after a reload.
class CountingView : public fw::DocumentView {
 public:
  int initial_shows = 0;
  int refreshes = 0;
  void on_initial_show() override { ++initial_shows; }
  void on_refresh() override { ++refreshes; }
};

// Answers the save-changes question with a fixed answer and notes the names
// it was asked about; puts the previous handler back at the end.
class QuestionScript {
 public:
  // The handler holds this, so the script must stay where it is while installed. asked is declared
  // before previous_ and therefore exists before the handler that writes to it is set.
  explicit QuestionScript(save_answer answer)
      : previous_(fw::set_save_changes_handler([this, answer](const std::string& name) {
          asked.push_back(name);
          return answer;
        })) {}
  ~QuestionScript() { fw::set_save_changes_handler(previous_); }
  std::vector<std::string> asked;

 private:
  fw::save_changes_handler previous_;
};

TEST(Document, StartsUntitledAndUnmodified) {
  ScriptedDocument document;
  EXPECT_EQ(document.title(), "Untitled");
  // The [*] is the place where Qt puts the modified mark in a window title, so the caption carries
  // it for an unmodified document as well.
  EXPECT_EQ(document.caption("Kestrel"), "Untitled[*] - Kestrel");
  EXPECT_FALSE(document.is_modified());
}

TEST(Document, OpenRecordsPathTitleAndClearsTheMark) {
  ScriptedDocument document;
  CountingView view;
  document.add_view(&view);
  std::vector<std::string> recorded;
  document.on_path_recorded = [&](const std::string& path) { recorded.push_back(path); };

  EXPECT_EQ(document.file_open("/games/save/savegame.sav"), open_result::opened);
  EXPECT_EQ(document.path(), "/games/save/savegame.sav");
  EXPECT_EQ(document.caption("Kestrel"), "savegame.sav[*] - Kestrel");
  EXPECT_FALSE(document.is_modified());
  EXPECT_EQ(view.initial_shows, 1);
  // The recorded path is the full one, while the caption shows only its last part.
  EXPECT_EQ(recorded, std::vector<std::string>{"/games/save/savegame.sav"});
}

TEST(Document, TheTitleIsTheFileNameByTheSystemsRules) {
  struct title_case {
    const char* path;
    const char* title;
  };
  const title_case cases[] = {
      {"/games/save/savegame.sav", "savegame.sav"},
      {"savegame.sav", "savegame.sav"},
      {u8"/saves/日本/🐉.sav", u8"🐉.sav"},
#ifdef _WIN32
      {"C:\\Games\\Redguard\\SAVEGAME\\SAVEGAME.SAV", "SAVEGAME.SAV"},
      {"C:\\Games/Redguard\\SAVEGAME.003/SAVEGAME.SAV", "SAVEGAME.SAV"},
      {"\\\\server\\share\\game.sav", "game.sav"},
      {"C:game.sav", "game.sav"},
#else
      // A backslash is a character of a Linux name.
      {"/games/a\\b.sav", "a\\b.sav"},
#endif
  };
  for (const title_case& one : cases) {
    ScriptedDocument document;
    document.set_path(one.path);
    EXPECT_EQ(document.title(), one.title) << one.path;
    EXPECT_EQ(document.caption("Kestrel"), std::string(one.title) + "[*] - Kestrel") << one.path;
  }
}

TEST(Document, FailedOpenKeepsTheOpenFile) {
  ScriptedDocument document;
  CountingView view;
  document.add_view(&view);
  ASSERT_EQ(document.file_open("/a/first.sav"), open_result::opened);
  document.open_succeeds = false;
  EXPECT_EQ(document.file_open("/a/broken.sav"), open_result::failed);
  EXPECT_EQ(document.path(), "/a/first.sav");
  // Still 1 from the first open: a failed open must not reset views that go on showing the old
  // file.
  EXPECT_EQ(view.initial_shows, 1);
}

TEST(Document, NewEmptiesTheDocument) {
  ScriptedDocument document;
  ASSERT_EQ(document.file_open("/a/first.sav"), open_result::opened);
  // Drops the note of the setup's open, so the comparison below sees only the hooks that file_new
  // calls.
  document.calls.clear();
  EXPECT_TRUE(document.file_new());
  EXPECT_EQ(document.calls, std::vector<std::string>{"clear"});
  EXPECT_EQ(document.title(), "Untitled");
  EXPECT_TRUE(document.path().empty());
}

TEST(Document, SaveClearsTheMarkSoExitDoesNotAskAgain) {
  ScriptedDocument document;
  ASSERT_EQ(document.file_open("/a/game.sav"), open_result::opened);
  document.set_modified(true);
  EXPECT_TRUE(document.file_save());
  EXPECT_FALSE(document.is_modified());
  // With cancel as the answer, a question would make save_modified return false. True together
  // with an empty asked shows that an unmodified document is passed without one.
  QuestionScript question(save_answer::cancel);
  EXPECT_TRUE(document.save_modified());
  EXPECT_TRUE(question.asked.empty());
}

TEST(Document, FailedSaveKeepsTheMark) {
  ScriptedDocument document;
  ASSERT_EQ(document.file_open("/a/game.sav"), open_result::opened);
  document.set_modified(true);
  document.save_succeeds = false;
  EXPECT_FALSE(document.file_save());
  EXPECT_TRUE(document.is_modified());
}

TEST(Document, SaveAsTakesTheChosenPathAndCancelWritesNothing) {
  ScriptedDocument document;
  document.new_file_name = "savegame.sav";
  std::vector<std::string> suggested;
  // Empty stands for a cancelled dialog. The chooser captures it by reference, so the assignment
  // further down changes what the next Save As gets.
  std::optional<std::string> choice;
  document.choose_save_path = [&](const std::string& name) {
    suggested.push_back(name);
    return choice;
  };
  EXPECT_FALSE(document.file_save());  // no path yet: Save As, cancelled
  EXPECT_TRUE(document.calls.empty());

  choice = "/b/copy.sav";
  EXPECT_TRUE(document.file_save());
  EXPECT_EQ(document.calls, std::vector<std::string>{"save /b/copy.sav"});
  EXPECT_EQ(document.path(), "/b/copy.sav");
  // The same name is suggested twice because the cancelled first try left the document without a
  // path, so the second file_save had to ask again.
  EXPECT_EQ(suggested, (std::vector<std::string>{"savegame.sav", "savegame.sav"}));
}

// The question before New, Open, a recent file and Exit: each answer with
// the save it leads to, for a document with a file and one without.
struct question_case {
  const char* name;
  save_answer answer;
  bool has_path;
  // Matters only in rows where a save is tried; the "no" and "cancel" rows never reach the hook.
  bool save_succeeds;
  bool goes_on;                     // save_modified's result: the command goes on
  std::vector<std::string> writes;  // the saves made
  // Answering no lets the command go on but leaves the mark set: save_modified itself does not
  // discard the changes.
  bool still_modified;
};

class SaveChangesQuestion : public testing::TestWithParam<question_case> {};

// The order of the setup matters: the file is opened while the document is unmodified, so that no
// question comes up, then the mark is set and the setup's calls are dropped before the question is
// scripted.
TEST_P(SaveChangesQuestion, DecidesWhetherTheCommandGoesOn) {
  const question_case& row = GetParam();
  ScriptedDocument document;
  if (row.has_path) {
    ASSERT_EQ(document.file_open("/a/game.sav"), open_result::opened);
  }
  // Set for each row, but used only without a path. A row with a file that went through the
  // chooser would note /a/chosen.sav and fail.
  document.choose_save_path = [](const std::string&) { return std::optional<std::string>("/a/chosen.sav"); };
  document.save_succeeds = row.save_succeeds;
  document.set_modified(true);
  document.calls.clear();

  QuestionScript question(row.answer);
  EXPECT_EQ(document.save_modified(), row.goes_on);
  // One entry means that the question came once. It names the full path if there is one and the
  // title otherwise.
  EXPECT_EQ(question.asked, std::vector<std::string>{row.has_path ? "/a/game.sav" : "Untitled"});
  std::vector<std::string> expected;
  // Builds the notes ScriptedDocument would make. A row with no writes thus expects that no hook
  // ran at all, clear included.
  for (const std::string& path : row.writes) expected.push_back("save " + path);
  EXPECT_EQ(document.calls, expected);
  EXPECT_EQ(document.is_modified(), row.still_modified);
}

// Traced for yes_without_a_file_saves_as: the question names "Untitled", the chooser gives
// /a/chosen.sav, the hook notes "save /a/chosen.sav" and succeeds, so the mark goes and
// save_modified returns true.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveChangesQuestion,
    testing::Values(
        question_case{"yes_saves_to_its_file", save_answer::yes, true, true, true, {"/a/game.sav"}, false},
        question_case{"yes_without_a_file_saves_as", save_answer::yes, false, true, true, {"/a/chosen.sav"},
                      false},
        question_case{"yes_whose_save_fails_abandons", save_answer::yes, true, false, false, {"/a/game.sav"},
                      true},
        question_case{"no_goes_on_unsaved", save_answer::no, true, true, true, {}, true},
        question_case{"cancel_abandons", save_answer::cancel, true, true, false, {}, true}),
    case_name());

TEST(Document, CancelledQuestionLeavesNewAndOpenUndone) {
  ScriptedDocument document;
  ASSERT_EQ(document.file_open("/a/game.sav"), open_result::opened);
  document.set_modified(true);
  document.calls.clear();
  QuestionScript question(save_answer::cancel);
  EXPECT_FALSE(document.file_new());
  // abandoned is kept apart from failed: the user turned the command down and the open hook was
  // never called.
  EXPECT_EQ(document.file_open("/a/other.sav"), open_result::abandoned);
  EXPECT_TRUE(document.calls.empty());
  EXPECT_EQ(document.path(), "/a/game.sav");
  EXPECT_EQ(question.asked.size(), 2u);
}

TEST(Document, CaptionFollowsTitleChanges) {
  ScriptedDocument document;
  int changes = 0;
  document.on_caption_changed = [&] { ++changes; };
  ASSERT_EQ(document.file_open("/x/y.sav"), open_result::opened);
  // Only a lower bound, since an open may tell of the caption more than once.
  EXPECT_GE(changes, 1);
}

TEST(CommandRouting, FirstTargetWithAHandlerRunsIt) {
  fw::CommandTarget view, document, frame, application;
  std::vector<std::string> ran;
  document.on_command(1, [&] { ran.push_back("document"); });
  application.on_command(1, [&] { ran.push_back("application"); });
  application.on_command(2, [&] { ran.push_back("application"); });

  fw::CommandTarget* first = fw::route_command(1, {&view, &document, &frame, &application});
  ASSERT_EQ(first, &document);
  // route_command only finds the target. If it also ran the command, the list compared below would
  // hold more than these two entries.
  first->run_command(1);
  // A null entry in the list is skipped, so a caller can pass a target that does not exist at the
  // moment.
  fw::route_command(2, {&view, nullptr, &frame, &application})->run_command(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"document", "application"}));
  // The result is null when no target handles the command, so a caller must test it before running
  // anything.
  EXPECT_EQ(fw::route_command(3, {&view, &document, &frame, &application}), nullptr);
}

TEST(CommandRouting, CheckMarkComesFromTheHandler) {
  fw::CommandTarget target;
  bool shown = true;
  // The second function is asked at each is_checked call, so the mark follows the variable without
  // being updated separately.
  target.on_command(5, [&] { shown = !shown; }, [&] { return shown; });
  EXPECT_TRUE(target.is_checked(5));
  target.run_command(5);
  EXPECT_FALSE(target.is_checked(5));
  EXPECT_FALSE(target.is_checked(6));
}

// A command that cannot act now is disabled although it has a handler, and
// the condition survives the handler being set again.
TEST(CommandRouting, EnabledComesFromItsCondition) {
  fw::CommandTarget target;
  bool loaded = false;
  target.on_command(7, [] {});
  EXPECT_TRUE(target.is_enabled(7));
  // The condition captures loaded by reference and is evaluated at each query, which is why
  // setting loaded below is enough to enable the command.
  target.enable_command_when(7, [&] { return loaded; });
  EXPECT_FALSE(target.is_enabled(7));
  target.on_command(7, [] {});
  EXPECT_FALSE(target.is_enabled(7));
  loaded = true;
  EXPECT_TRUE(target.is_enabled(7));
  // Without a handler a command is disabled, whether or not it has a condition.
  EXPECT_FALSE(target.is_enabled(8));
}

// Reload loads the file again and drops the changes: the mark is cleared and
// the views are refreshed where they stand (not shown from the start); a
// reload that fails keeps both.
TEST(Document, ReloadDropsTheChangesAndRefreshesTheViews) {
  for (bool loads : {true, false}) {
    ScriptedDocument document;
    CountingView view;
    document.add_view(&view);
    ASSERT_EQ(document.file_open("/saves/savegame.sav"), open_result::opened);
    document.set_modified(true);
    // Changed only after the first open, so that the same file opens and then fails to load again
    // in the second pass.
    document.open_succeeds = loads;
    EXPECT_EQ(document.reload(), loads);
    EXPECT_EQ(document.is_modified(), !loads);
    EXPECT_EQ(view.refreshes, loads ? 1 : 0);
    EXPECT_EQ(view.initial_shows, 1);
    // Reload goes through the same open hook with the document's own path, in the failing pass
    // too.
    EXPECT_EQ(document.calls.back(), "open /saves/savegame.sav");
  }
  ScriptedDocument untitled;
  // Without a path there is nothing to load again: reload returns false before it calls a hook.
  EXPECT_FALSE(untitled.reload());
  EXPECT_TRUE(untitled.calls.empty());
}

// One value changed by commands that merge while the same key is edited.
class set_value : public fw::undo_command {
 public:
  // before_ is read from the target here, so a command must be built while the target still holds
  // the value that undo should bring back. The new value is written only by redo, which push runs.
  set_value(int& target, int key, int value) : target_(target), key_(key), before_(target), after_(value) {}
  void undo() override { target_ = before_; }
  void redo() override { target_ = after_; }
  // Takes over the newer after_ but keeps its own before_, so one undo goes back to before the
  // first of the merged edits. The unchecked cast relies on the stack holding set_value commands
  // only.
  bool merge_with(const fw::undo_command& next) override {
    auto& other = static_cast<const set_value&>(next);
    if (other.key_ != key_) return false;
    after_ = other.after_;
    return true;
  }

 private:
  int& target_;
  int key_, before_, after_;
};

TEST(UndoStack, MergesOneEditUntilSealedAndFollowsTheCleanPoint) {
  int value = 0;
  fw::UndoStack stack;
  int told = 0;
  stack.on_changed = [&] { ++told; };
  EXPECT_TRUE(stack.is_clean());
  // The commands start from 0, 1 and 12. Merged, they keep the first before_ and the last after_,
  // which makes one step from 0 to 123.
  for (int typed : {1, 12, 123}) stack.push(std::make_unique<set_value>(value, 1, typed));
  EXPECT_EQ(value, 123);
  EXPECT_FALSE(stack.is_clean());
  stack.undo();  // the three keystrokes are one step
  EXPECT_EQ(value, 0);
  // Clean depends on the position in the history: undoing back to the clean point makes the stack
  // clean again.
  EXPECT_TRUE(stack.is_clean());
  EXPECT_FALSE(stack.can_undo());
  stack.redo();
  stack.seal();
  stack.push(std::make_unique<set_value>(value, 1, 7));  // sealed: a step of its own
  stack.undo();
  // Only the step from 123 to 7 is undone. Without the seal it would have merged with the first
  // step, as both have key 1, and the value would be 0.
  EXPECT_EQ(value, 123);
  // The clean point now lies after the first step, so the undo that follows moves away from it and
  // the stack is no longer clean.
  stack.set_clean();
  stack.undo();
  EXPECT_FALSE(stack.is_clean());
  // A new edit drops the redo, and with it the clean point that lay there.
  stack.push(std::make_unique<set_value>(value, 2, 5));
  EXPECT_FALSE(stack.can_redo());
  stack.undo();
  // The value is back at 0, but the clean point was on the dropped redo side, so no undo or redo
  // can reach it.
  EXPECT_FALSE(stack.is_clean());
  // The argument says whether the emptied stack counts as clean.
  stack.clear(false);
  EXPECT_FALSE(stack.is_clean());
  stack.clear(true);
  EXPECT_TRUE(stack.is_clean());
  EXPECT_GT(told, 0);
}

}  // namespace
