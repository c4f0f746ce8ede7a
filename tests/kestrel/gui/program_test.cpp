// The editor started as main starts it, in a child process of its own, on
// the offscreen platform: what its start-up sets up for the whole process.
// Steps queued when Qt starts run in the editor's event loop once its
// window is up; they report to a file that the test reads afterwards.
#include <cerrno>
#include <fstream>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "framework/document/commands.h"
#include "framework/frame_window.h"
#include "framework/document/messages.h"
#include "kestrel/document/kestrel_doc.h"
#include "kestrel/gui/kestrel_view.h"
#include "kestrel/gui/program.h"
#include "kestrel/itemfields.h"
#include "kestrel/rgsavegame.h"
#include "lib/generr.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

// Where the child's steps write what they saw; set in the child before the
// editor starts.
std::string report_file;

void report(const std::string& line) {
  std::ofstream out(report_file, std::ios::app);
  out << line << '\n';
}

fw::FrameWindow* main_window() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* frame = qobject_cast<fw::FrameWindow*>(window)) return frame;
  return nullptr;
}

// File Save, with the message boxes it shows written to the report; then a
// write to a pipe whose reader has gone; then the end of the program.
void save_and_write_to_a_closed_pipe() {
  fw::FrameWindow* frame = main_window();
  if (frame == nullptr) {
    report("no main window");
    QApplication::exit(3);
    return;
  }
  fw::set_message_box_handler([](const std::string& text, fw::box_icon) { report("message: " + text); });
  // The limit stops the backup first; the user goes on without one.
  fw::set_yes_no_handler([](const std::string& text) {
    const std::string last_line = text.substr(text.rfind('\n') + 1);
    report("question: " + last_line + (text.find("(File too large)") != std::string::npos ? " (File too large)" : ""));
    return true;
  });
  frame->route(fw::ID_FILE_SAVE);
  int pipe_ends[2];
  if (pipe(pipe_ends) == 0) {
    close(pipe_ends[0]);
    const bool failed = write(pipe_ends[1], "x", 1) < 0;
    report(failed && errno == EPIPE ? "pipe: EPIPE" : "pipe: written");
    close(pipe_ends[1]);
  }
  QApplication::exit(0);
}

void at_qt_start() { QTimer::singleShot(0, save_and_write_to_a_closed_pipe); }

// The editor's own settings, desktop registration and caches go below
// home; no game is installed there.
void point_the_user_folders_at(const TempDir& home) {
  setenv("HOME", home.path().c_str(), 1);
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    setenv(variable, home.file(variable).c_str(), 1);
  const std::string runtime = home.file("runtime");
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("WINEPREFIX", home.file("no-prefix").c_str(), 1);
}

// The document's path as the window holds it, an edit of item 2's total
// and a save, each written to the report; then the end of the program.
void report_path_edit_and_save() {
  fw::FrameWindow* frame = main_window();
  auto* view = frame != nullptr ? qobject_cast<CKestrelView*>(frame->view()) : nullptr;
  if (view == nullptr || view->kestrel_document() == nullptr) {
    report("no main window");
    QApplication::exit(3);
    return;
  }
  fw::set_message_box_handler([](const std::string& text, fw::box_icon) { report("message: " + text); });
  CKestrelDoc& document = *view->kestrel_document();
  report("path: " + document.path());
  document.change_value(2, item_fields[0], 31);
  frame->route(fw::ID_FILE_SAVE);
  report(document.is_modified() ? "modified" : "saved");
  QApplication::exit(0);
}

void edit_at_qt_start() { QTimer::singleShot(0, report_path_edit_and_save); }

// The editor's program on the offscreen platform with file on its command
// line, as main starts it; its exit status.
int run_editor_offscreen(const std::string& file) {
  std::vector<std::string> words = {"kestrel", "-platform", "offscreen", file};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return kestrel_main(static_cast<int>(words.size()), argv.data());
}

// A whole PNG file ends with its IEND chunk: no data, the name, the CRC.
bool ends_with_png_end(const std::string& content) {
  static const std::string END("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  return content.size() >= END.size() && content.compare(content.size() - END.size(), END.size(), END) == 0;
}

}  // namespace

// Started under a file-size limit smaller than the savegame, as after
// `ulimit -f`: the save fails with the savegame's write error, as on a full
// disk, and leaves the old file and nothing beside it; the editor lives on
// and ends normally. A closed pipe is one more write error, not the end.
TEST(KestrelProgram, SavePastTheFileSizeLimitFailsWithTheWriteErrorAndKeepsTheFile) {
  TempDir folder, home;
  const std::string savegame = folder.file("game.sav");
  const std::string old_content = example_savegame();
  write_whole_file(savegame, old_content);
  constexpr rlim_t LIMIT = 1000;
  ASSERT_GT(old_content.size(), LIMIT);
  report_file = home.file("report");

  const int status = in_child([&] {
    point_the_user_folders_at(home);
    rlimit limit{LIMIT, LIMIT};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 125;
    qAddPreRoutine(at_qt_start);
    return run_editor_offscreen(savegame);
  });

  EXPECT_EQ(status, 0) << "-1: the editor was ended by a signal";
  // The backup, the old file by a second name, needs no write; it goes
  // again with the failed save.
  EXPECT_EQ(read_whole_file(report_file),
            "message: " + save_error_text(savegame, "Could not write to file! (File too large)") + "\npipe: EPIPE\n");
  EXPECT_EQ(read_whole_file(savegame), old_content);
  EXPECT_EQ(folder.names(), std::set<std::string>{"game.sav"});
  const std::filesystem::path backups = home.file("XDG_DATA_HOME") + "/kestrel/backups";
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator entry(backups, error), end; !error && entry != end;
       entry.increment(error))
    EXPECT_FALSE(entry->is_regular_file()) << "a backup left: " << entry->path();
  // The icons that the start installs cannot be written whole under the
  // limit: none may stand cut short under its name, for the desktop to
  // show broken from then on.
  for (const char* size : {"48x48", "128x128"}) {
    const std::string icon = home.file("XDG_DATA_HOME") + "/icons/hicolor/" + size + "/apps/kestrel.png";
    const std::string content = read_whole_file(icon);
    EXPECT_TRUE(content.empty() || ends_with_png_end(content)) << icon << ": " << content.size() << " bytes";
  }
}

// A savegame whose name is not UTF-8, named on the command line from its
// folder: the editor opens it by its bytes, and the save goes to it.
TEST(KestrelProgram, OpensAndSavesAFileNameThatIsNotUtf8) {
  TempDir folder, home;
  const std::string name = "\xff\xfe.sav";
  const std::string savegame = folder.file(name);
  write_whole_file(savegame, example_savegame());
  report_file = home.file("report");

  const int status = in_child([&] {
    point_the_user_folders_at(home);
    if (chdir(folder.path().c_str()) != 0) return 125;
    // A file it cannot open shows a box that nobody answers here.
    alarm(30);
    qAddPreRoutine(edit_at_qt_start);
    return run_editor_offscreen(name);
  });

  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_whole_file(report_file), "path: " + savegame + "\nsaved\n");
  CRGSaveGame saved;
  ASSERT_TRUE(saved.load(savegame.c_str()));
  EXPECT_EQ(saved.get_item(2)->total, 31);
  EXPECT_EQ(folder.names().count(name), 1u);
}
