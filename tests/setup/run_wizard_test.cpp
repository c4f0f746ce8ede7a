#include "setup/wizard/wizard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <functional>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/instance_lock.h"
#include "setup/command_line.h"
#include "setup/wizard/wizard_choices.h"
#include "setup/wizard/wizard_text.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Plays the user of the whole wizard: each page takes the next answer of
// its queue (forward when the queue is empty) and every page and box shown
// is noted, in order, as one line.
class ScriptedWizard : public wizard_frontend {
 public:
  explicit ScriptedWizard(SETUP_TYPE& setup) : setup_(setup) {}

  lines shown;
  std::deque<page_end> welcome, directory, shortcut;
  std::deque<bool> cancel_answers;  // Yes / No, in order; Yes when empty
  std::string typed_folder;         // typed on the directory page when set
  std::string shortcut_folder;      // typed on the shortcut page when set
  // Counted from 0 by the calls of show_progress(): 1 is the pass that starts with the second
  // call. The default -1 matches no pass that has started.
  int cancel_on_pass = -1;          // the install pass at which Cancel is pressed
  overwrite_answer overwrite = overwrite_answer::skip;
  // Starts true, so that a test expecting false also proves that complete_page() was reached.
  bool log_open_at_complete = true;

  void begin(const std::string& title_line) override { shown.push_back("begin: " + title_line); }
  page_end welcome_page(const std::string&) override {
    shown.push_back("welcome");
    return next(welcome);
  }
  page_end directory_page(std::string& folder, const std::string& note) override {
    shown.push_back("directory: " + folder + (note.empty() ? "" : " (" + note + ")"));
    if (!typed_folder.empty()) folder = typed_folder;
    return next(directory);
  }
  void install_page(const std::string&) override { shown.push_back("install"); }
  void end_install_page() override { shown.push_back("end install"); }
  page_end shortcut_page(std::string& folder, const std::string&) override {
    shown.push_back("shortcut: " + folder);
    if (!shortcut_folder.empty()) folder = shortcut_folder;
    return next(shortcut);
  }
  void complete_page(const std::string&) override {
    shown.push_back("complete");
    log_open_at_complete = setup_.log.is_open();
  }
  std::function<void()> at_cancel_question;

  bool confirm_cancel() override {
    shown.push_back("cancel?");
    if (at_cancel_question) at_cancel_question();
    if (cancel_answers.empty()) return true;
    const bool yes = cancel_answers.front();
    cancel_answers.pop_front();
    return yes;
  }
  void warning(const std::string& text) override { shown.push_back("warning: " + text); }
  void fatal_error(const std::string& text) override { shown.push_back("fatal: " + text); }
  // No unless told otherwise: what was made stays.
  bool rollback_answer = false;
  bool confirm_rollback() override {
    shown.push_back("rollback?");
    return rollback_answer;
  }
  void closing(const std::string& text) override { shown.push_back("closing: " + text); }

  // Each call starts a pass and notes its position without a prefix. The text shown while waiting
  // for another setup comes this way too, so it counts as a pass.
  void show_progress(const char* position, const char*) override {
    ++passes_;
    shown.push_back(position);
  }
  // Pressed once, at the start of that pass: asked again during the pass's
  // copy, it says no more press came meanwhile.
  bool cancel_requested() override {
    // passes_ is already one ahead here: with cancel_on_pass 1 the press comes when passes_ is 2,
    // and pressed_in_pass_ then becomes 2, so asking again in that pass gives false. The following
    // show_progress() makes passes_ 3, which no longer matches.
    if (passes_ - 1 != cancel_on_pass || pressed_in_pass_ == passes_) return false;
    pressed_in_pass_ = passes_;
    return true;
  }
  overwrite_answer ask_overwrite(const char*) override {
    shown.push_back("overwrite?");
    return overwrite;
  }

 private:
  int pressed_in_pass_ = -1;
  static page_end next(std::deque<page_end>& answers) {
    if (answers.empty()) return page_end::forward;
    page_end answer = answers.front();
    answers.pop_front();
    return answer;
  }

  SETUP_TYPE& setup_;
  int passes_ = 0;
};

// The members are public because the case tables reach the fixture through a RunWizardTest&: a
// test is a class derived from this one, and protected members cannot be used through a reference
// to the base.
class RunWizardTest : public SetupTest {
 public:
  std::unique_ptr<ScriptedWizard> ui;
  // Both paths are put together once, when the fixture is constructed and before SetUp() runs, so
  // windows and programs must have their values from the base class's construction.
  const std::string log = windows + "/UnInstal/Star Chart.log";
  const std::string shortcut = programs + "/Star Chart/Star Chart.desktop";

  // ui is made last, since it binds to the setup in place after the base's SetUp(). Calling this
  // again drops the old ui with its answers and notes.
  void SetUp() override {
    SetupTest::SetUp();
    // The order of the file lines is the order of the install: readme.txt is pass 0 and chart.txt
    // pass 1, which the cancel tests count on.
    source_file("setup.ini", "apptitle = Star Chart\ninstallpath = " + install +
                                 "\nfile = readme.txt\nfile = chart.txt\n");
    source_file("readme.txt", "Read me.");
    source_file("chart.txt", "* . *");
    ui = std::make_unique<ScriptedWizard>(*setup);
  }

  int run(const std::string& program_dir = "") {
    return run_wizard(*setup, *ui, config_request{DEFAULT_CONFIG, false, program_dir});
  }

  bool shown(const std::string& line) const {
    for (const std::string& one : ui->shown)
      if (one == line) return true;
    return false;
  }
  bool shown_starting(const std::string& start) const {
    for (const std::string& one : ui->shown)
      if (one.rfind(start, 0) == 0) return true;
    return false;
  }
  bool installed(const char* name) const { return fs::exists(install + name); }
};

TEST_F(RunWizardTest, EveryPageInOrderWhenEachGoesForward) {
  EXPECT_EQ(run(), SETUP_EXIT_DONE);
  EXPECT_EQ(ui->shown, (lines{"begin: Star Chart Application Setup...", "welcome",
                              "directory: " + install, "install", "File 1 of 2 (50% Complete)",
                              "File 2 of 2 (100% Complete)", "end install",
                              "shortcut: Star Chart", "complete"}));
  EXPECT_TRUE(installed("readme.txt") && installed("chart.txt"));
  EXPECT_TRUE(fs::exists(shortcut));
  // The log is whole on disk before Complete says the setup is done.
  EXPECT_FALSE(ui->log_open_at_complete);
  EXPECT_FALSE(setup->log.is_open());
}

// How each way of ending a page before the install ends the setup.
struct early_case {
  const char* name;
  std::deque<page_end> welcome, directory;
  std::deque<bool> answers;
  int status;
  int questions;  // cancel questions asked
  bool installs;
};

void PrintTo(const early_case& c, std::ostream* out) { *out << c.name; }

class EarlyPages : public RunWizardTest, public testing::WithParamInterface<early_case> {};

TEST_P(EarlyPages, EndAsTheUserAnswered) {
  const early_case& c = GetParam();
  ui->welcome = c.welcome;
  ui->directory = c.directory;
  ui->cancel_answers = c.answers;
  EXPECT_EQ(run(), c.status);
  int questions = 0;
  for (const std::string& line : ui->shown) questions += line == "cancel?" ? 1 : 0;
  EXPECT_EQ(questions, c.questions);
  EXPECT_EQ(installed("readme.txt"), c.installs);
  EXPECT_EQ(shown("complete"), c.installs);
  // A setup cancelled before the install makes nothing, not even its log.
  if (!c.installs) {
    EXPECT_FALSE(fs::exists(apps));
    EXPECT_FALSE(fs::exists(windows + "/UnInstal"));
  }
  EXPECT_FALSE(setup->log.is_open());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EarlyPages,
    testing::Values(
        early_case{"WelcomeCancelYes", {page_end::cancel}, {}, {true}, SETUP_EXIT_CANCELLED, 1, false},
        early_case{"WelcomeCancelNoThenNext", {page_end::cancel}, {}, {false}, SETUP_EXIT_DONE, 1, true},
        early_case{"WelcomeClosed", {page_end::closed}, {}, {}, SETUP_EXIT_CANCELLED, 0, false},
        early_case{"DirectoryCancelYes", {}, {page_end::cancel}, {true}, SETUP_EXIT_CANCELLED, 1, false},
        early_case{"DirectoryCancelNoTwiceThenInstall",
                   {},
                   {page_end::cancel, page_end::cancel},
                   {false, false},
                   SETUP_EXIT_DONE,
                   2,
                   true},
        early_case{"DirectoryClosed", {}, {page_end::closed}, {}, SETUP_EXIT_CANCELLED, 0, false}),
    case_name());

// After No the same page is shown again, and the folder typed before the
// question is what it shows.
TEST_F(RunWizardTest, DirectoryPageAfterNoShowsTheFolderTyped) {
  ui->typed_folder = apps + "/Typed";
  ui->directory = {page_end::cancel};
  ui->cancel_answers = {false};
  EXPECT_EQ(run(), SETUP_EXIT_DONE);
  EXPECT_TRUE(shown("directory: " + apps + "/Typed"));
  EXPECT_TRUE(fs::exists(apps + "/Typed/readme.txt"));
}

TEST_F(RunWizardTest, CancelledDirectoryPageStoresTheFolderButMakesNothing) {
  ui->typed_folder = "~/Typed";
  ui->directory = {page_end::cancel};
  EXPECT_EQ(run(), SETUP_EXIT_CANCELLED);
  EXPECT_EQ(std::string(setup->config.get_install_path()), home + "/Typed/");
  EXPECT_FALSE(fs::exists(home + "/Typed"));
}

TEST_F(RunWizardTest, TypedHomeFolderIsTheHomeFolder) {
  ui->typed_folder = "~/Apps/Chart";
  EXPECT_EQ(run(), SETUP_EXIT_DONE);
  EXPECT_TRUE(fs::exists(home + "/Apps/Chart/readme.txt"));
  EXPECT_FALSE(fs::exists(source + "/~"));
}

struct install_case {
  const char* name;
  int cancel_on_pass;
  std::deque<bool> answers;
  bool other_version;  // chart.txt there in another size
  overwrite_answer overwrite;
  int status;
  bool chart_is_new;
};

void PrintTo(const install_case& c, std::ostream* out) { *out << c.name; }

class InstallPage : public RunWizardTest, public testing::WithParamInterface<install_case> {};

TEST_P(InstallPage, EndsAsTheUserAnswered) {
  const install_case& c = GetParam();
  if (c.other_version) {
    fs::create_directories(install);
    write_whole_file(install + "chart.txt", "an older chart");
  }
  ui->cancel_on_pass = c.cancel_on_pass;
  ui->cancel_answers = c.answers;
  ui->overwrite = c.overwrite;
  EXPECT_EQ(run(), c.status);
  EXPECT_TRUE(installed("readme.txt"));
  const bool complete = c.status == SETUP_EXIT_DONE;
  EXPECT_EQ(shown("complete"), complete);
  EXPECT_EQ(shown_starting("shortcut:"), complete);
  EXPECT_EQ(read_whole_file(install + "chart.txt") == "* . *", c.chart_is_new);
  // What was done before the end stays, with its log.
  EXPECT_TRUE(fs::exists(log));
  EXPECT_FALSE(setup->log.is_open());
}

// cancel_on_pass 1 lets pass 0 copy readme.txt, so a Yes leaves that file and no chart.txt. Abort
// at the overwrite question ends with the same status as a cancelled setup, and the older chart
// stays.
INSTANTIATE_TEST_SUITE_P(
    Answers, InstallPage,
    testing::Values(
        install_case{"CancelYesBeforeTheSecondFile", 1, {true}, false, overwrite_answer::skip,
                     SETUP_EXIT_CANCELLED, false},
        install_case{"CancelNoGoesOn", 1, {false}, false, overwrite_answer::skip, SETUP_EXIT_DONE,
                     true},
        install_case{"Skip", -1, {}, true, overwrite_answer::skip, SETUP_EXIT_DONE, false},
        install_case{"Overwrite", -1, {}, true, overwrite_answer::overwrite, SETUP_EXIT_DONE, true},
        install_case{"AbortSetup", -1, {}, true, overwrite_answer::abort, SETUP_EXIT_CANCELLED,
                     false}),
    case_name());

// Overwrite answered, then the copy fails: the error box, status 1.
// Overwrite answered, then the copy fails (a file-size limit that the new
// version passes): the error box, status 1, in a child that the limit
// holds.
TEST_F(RunWizardTest, OverwriteThatCannotCopyIsFatal) {
  source_file("chart.txt", std::string(256 << 10, 'c'));
  fs::create_directories(install);
  write_whole_file(install + "chart.txt", "an older chart");
  ui->overwrite = overwrite_answer::overwrite;
  const int status = in_child([&] {
    const rlim_t most = rlim_t{64} << 10;
    rlimit limit{most, most};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    if (run() != SETUP_EXIT_FAILED) return 1;
    if (!shown("overwrite?") || shown("end install") || shown("complete")) return 2;
    if (!shown_starting("fatal: Error installing file 'chart.txt'!\n     Reported Error: Error "
                        "copying file to destination directory!  " + install +
                        "chart.txt: File too large"))
      return 3;
    return !setup->log.is_open() ? 0 : 4;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_whole_file(install + "chart.txt"), "an older chart");
}

// After the fixed texts the error box names the file or folder and the
// system's reason.
TEST_F(RunWizardTest, ErrorsNameThePathAndTheSystemsReason) {
  const struct {
    const char* name;
    std::function<void(RunWizardTest&)> spoil;
    std::string message;
  } cases[] = {
      {"SourceMissing", [](RunWizardTest& t) { fs::remove(t.source + "/chart.txt"); },
       "Error copying file to destination directory!  " + source +
           "/chart.txt: No such file or directory"},
      {"SystemFolderMissing", [](RunWizardTest& t) { fs::remove_all(t.system); },
       "Invalid Windows System path received!  " + system + "/: No such file or directory"},
      {"InstallFolderBelowAFile", [](RunWizardTest& t) { write_whole_file(t.apps, "a file"); },
       "Error attempting to create directory!  " + apps + ": Not a directory"},
  };
  for (const auto& c : cases) {
    SetUp();
    // Breaks one thing in the good package that SetUp() laid out. In the third case a plain file
    // stands at apps, above install, so making the folder fails, and the box names apps, the part
    // in the way, not install.
    c.spoil(*this);
    EXPECT_EQ(run(), SETUP_EXIT_FAILED) << c.name;
    auto fatal = std::find_if(ui->shown.begin(), ui->shown.end(),
                              [](const std::string& line) { return line.rfind("fatal: ", 0) == 0; });
    ASSERT_NE(fatal, ui->shown.end()) << c.name;
    const std::string& box = *fatal;
    // The line breaks at both ends pin the whole line: nothing may follow the system's reason on
    // it.
    EXPECT_NE(box.find("\n     Reported Error: " + c.message + "\n"), std::string::npos)
        << c.name << ": " << box;
    fs::remove_all(apps);
    fs::create_directories(system);
    TearDown();
  }
}

// A file larger than the room left (a sparse one, which takes no room
// itself) stops the setup before anything is made, naming the folder and
// both sizes.
TEST_F(RunWizardTest, TooLittleRoomStopsBeforeAnythingIsMade) {
  std::error_code error;
  // 2^42 bytes are 4294967296 KB; the 8 bytes of readme.txt, rounded up, add one more, which gives
  // the 4294967297 KB in the message.
  fs::resize_file(source + "/chart.txt", std::uintmax_t{1} << 42, error);
  if (error) GTEST_SKIP() << "no sparse file of 4 TB here: " << error.message();
  EXPECT_EQ(run(), SETUP_EXIT_FAILED);
  // The error box is the last thing shown: nothing was installed, so no closing text follows it.
  const std::string& box = ui->shown.back();
  EXPECT_NE(box.find("Error installing application!\n     Reported Error: Not enough free disk "
                     "space to install the files!  " + install + ": 4294967297 KB needed, "),
            std::string::npos)
      << box;
  EXPECT_NE(box.find(" KB free\n"), std::string::npos) << box;
  EXPECT_FALSE(shown("end install"));
  EXPECT_FALSE(fs::exists(apps));
  EXPECT_FALSE(fs::exists(windows + "/UnInstal"));
}

TEST_F(RunWizardTest, ShortcutSkippedOrClosedMakesNone) {
  // On this page Cancel and closing just mean no shortcut: no question is asked and the setup
  // still completes. Each round needs a new ui, because the lines noted in shown would carry over.
  for (page_end end : {page_end::cancel, page_end::closed}) {
    fs::remove_all(programs + "/Star Chart");
    ui = std::make_unique<ScriptedWizard>(*setup);
    ui->shortcut = {end};
    EXPECT_EQ(run(), SETUP_EXIT_DONE);
    EXPECT_FALSE(fs::exists(programs + "/Star Chart"));
    EXPECT_FALSE(shown("cancel?"));
    EXPECT_TRUE(shown("complete"));
  }
}

TEST_F(RunWizardTest, ShortcutInTheTypedFolder) {
  ui->shortcut_folder = "Tools/Charts";
  EXPECT_EQ(run(), SETUP_EXIT_DONE);
  EXPECT_TRUE(fs::exists(programs + "/Tools/Charts/Star Chart.desktop"));
}

// The setup log holds one name a line: a folder whose name has a line
// break would be split into lines that the uninstaller cannot read (or that
// name another file). Such an install folder is refused before anything is
// made; such a shortcut is not made, and the log stays readable.
TEST_F(RunWizardTest, NamesWithALineBreakAreNotInstalled) {
  const struct {
    const char* name;
    std::string typed_folder;
    std::string shortcut_folder;
    bool installs;
  } cases[] = {
      {"InstallFolderWithANewline", apps + "/notes.txt\n", "", false},
      {"InstallFolderWithACarriageReturn", apps + "/Star\rChart", "", false},
      {"ShortcutFolderWithANewline", "", "Sky\nCharts", true},
  };
  for (const auto& c : cases) {
    SetUp();
    ui->typed_folder = c.typed_folder;
    ui->shortcut_folder = c.shortcut_folder;
    // The shortcut case fails too, but late: its files are installed by then, which is what
    // installs tells apart.
    EXPECT_EQ(run(), SETUP_EXIT_FAILED) << c.name;
    if (!c.typed_folder.empty()) {
      EXPECT_TRUE(shown_starting("fatal: Error installing application!")) << c.name;
      EXPECT_FALSE(fs::exists(c.typed_folder)) << c.name;
    }
    EXPECT_EQ(fs::exists(install + "/readme.txt"), c.installs) << c.name;
    EXPECT_FALSE(fs::exists(programs + "/Sky\nCharts")) << c.name;
    // Had the shortcut been logged, its name would break after "Sky", and the next line,
    // "Charts/Star Chart.desktop", would have neither a leading ';' nor a '='. A readable line has
    // one of the two.
    if (c.installs) {
      std::istringstream lines(read_whole_file(log));
      for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind(";", 0) == 0 || line.find('=') != std::string::npos)
            << c.name << ": a log line the uninstaller cannot read: " << line;
    } else {
      EXPECT_FALSE(fs::exists(log)) << c.name;
    }
    // The cases share the same paths, so what one made would otherwise answer the checks of the
    // next.
    fs::remove_all(apps);
    fs::remove_all(programs);
    fs::remove_all(windows + "/UnInstal");
    TearDown();
  }
}

TEST_F(RunWizardTest, ShortcutThatCannotBeMadeIsFatal) {
  write_whole_file(programs + "/Star Chart", "a file, no folder");
  EXPECT_EQ(run(), SETUP_EXIT_FAILED);
  EXPECT_TRUE(shown_starting("fatal: Error creating application Shortcuts!"));
  EXPECT_FALSE(shown("complete"));
}

TEST_F(RunWizardTest, NoProgramsFolderWarnsAndPassesTheShortcutPage) {
  ScopedEnv no_home("HOME", nullptr);
  ScopedEnv no_data("XDG_DATA_HOME", nullptr);
  ScopedEnv no_programs("SETUP_PROGRAMS_DIR", nullptr);
  EXPECT_EQ(run(), SETUP_EXIT_DONE);
  EXPECT_TRUE(shown("warning: " + std::string(NO_PROGRAMS_FOLDER_WARNING)));
  EXPECT_FALSE(shown_starting("shortcut:"));
  EXPECT_TRUE(shown("complete"));
}

// The warning comes while the install page is still up.
TEST_F(RunWizardTest, NoSetupLogWarnsBeforeTheInstallPageEnds) {
  fs::create_directories(windows + "/UnInstal");
  write_whole_file(windows + "/UnInstal/Star Chart.log", "old");
  // The plain name and the letters a to y make 26 names; with all of them taken the setup gives up
  // on a log and goes on without one.
  for (char letter = 'a'; letter <= 'y'; ++letter)
    write_whole_file(windows + "/UnInstal/Star Chart" + letter + ".log", "old");
  EXPECT_EQ(run(), SETUP_EXIT_DONE);
  const lines& all = ui->shown;
  auto warned = std::find(all.begin(), all.end(), "warning: " + std::string(NO_SETUP_LOG_WARNING));
  auto ended = std::find(all.begin(), all.end(), "end install");
  ASSERT_NE(warned, all.end());
  EXPECT_LT(warned, ended);
}

TEST_F(RunWizardTest, NoUninstallerWarnsBeforeTheInstallPageEnds) {
  ScopedEnv none("SETUP_UNINSTALLER", temp.file("none").c_str());
  EXPECT_EQ(run(), SETUP_EXIT_DONE);
  const lines& all = ui->shown;
  auto warned = std::find(all.begin(), all.end(), "warning: " + std::string(NO_UNINSTALLER_WARNING));
  ASSERT_NE(warned, all.end());
  EXPECT_LT(warned, std::find(all.begin(), all.end(), "end install"));
}

// A setup that ends once its install has begun says what stays and what
// removes it; one that ends before says nothing of the kind.
TEST_F(RunWizardTest, ClosingTextNamesWhatStaysAndTheScript) {
  const std::string stays = "closing: The setup of Star Chart did not finish.  What it installed "
                            "before it ended stays";
  const struct {
    const char* name;
    std::function<void(RunWizardTest&)> arrange;
    std::string closing;  // after stays; empty: no closing text
  } cases[] = {
      {"CancelledOnTheInstallPage", [](RunWizardTest& t) { t.ui->cancel_on_pass = 1; },
       "; the setup log " + log + " lists it, and " + install + "uninstal.sh removes it."},
      {"FileFailed", [](RunWizardTest& t) { fs::remove(t.source + "/chart.txt"); },
       "; the setup log " + log + " lists it, and " + install + "uninstal.sh removes it."},
      {"NoUninstaller",
       [](RunWizardTest& t) {
         t.ui->cancel_on_pass = 1;
         fs::remove(t.toolset_uninstaller);
       },
       "; the setup log " + log +
           " lists it, but no uninstall program could be put beside it.  Remove the files it "
           "lists by hand."},
      {"NoLog",
       [](RunWizardTest& t) {
         t.ui->cancel_on_pass = 1;
         fs::create_directories(t.windows + "/UnInstal");
         write_whole_file(t.windows + "/UnInstal/Star Chart.log", "old");
         for (char letter = 'a'; letter <= 'y'; ++letter)
           write_whole_file(t.windows + "/UnInstal/Star Chart" + letter + ".log", "old");
       },
       "; no setup log could be made, so remove what it installed in " + install + " by hand."},
      {"CancelledOnWelcome", [](RunWizardTest& t) { t.ui->welcome = {page_end::closed}; }, ""},
      {"SystemFolderMissing", [](RunWizardTest& t) { fs::remove_all(t.system); }, ""},
  };
  for (const auto& c : cases) {
    SetUp();
    c.arrange(*this);
    run();
    std::string closing;
    for (const std::string& line : ui->shown)
      if (line.rfind("closing: ", 0) == 0) closing = line;
    // An empty closing expects no text at all, not the shared start alone.
    EXPECT_EQ(closing, c.closing.empty() ? std::string() : stays + c.closing) << c.name;
    fs::create_directories(system);
    fs::remove_all(apps);
    fs::remove_all(windows + "/UnInstal");
    TearDown();
  }
}

// A removal that cannot take everything back (a file that came into an
// installed folder meanwhile) says what stayed and keeps the log, so that
// the uninstall can run again.
TEST_F(RunWizardTest, RollbackThatLeavesSomethingSaysWhatStayed) {
  ui->cancel_on_pass = 1;
  ui->rollback_answer = true;
  const std::string stray = install + "notes.txt";
  ui->at_cancel_question = [&] { write_whole_file(stray, "the user's"); };
  EXPECT_EQ(run(), SETUP_EXIT_CANCELLED);
  std::string closing;
  for (const std::string& line : ui->shown)
    if (line.rfind("closing: ", 0) == 0) closing = line;
  EXPECT_EQ(closing.rfind("closing: The setup of Star Chart did not finish, and not all that it "
                          "installed could be removed.  Some parts of Star Chart could not be "
                          "removed:\n  " + apps + "/Star Chart (it holds files that the setup "
                          "did not create)\n",
                          0),
            0u)
      << closing;
  EXPECT_FALSE(installed("readme.txt"));
  EXPECT_TRUE(fs::exists(stray));
  EXPECT_TRUE(fs::exists(log));
}

// An earlier install of the title in the folder is named on the folder
// page and taken back before the install: its files are no other version
// (nothing is asked, a changed file is the new one), and one log stays.
// In another folder the title is installed a second time.
TEST_F(RunWizardTest, AnEarlierInstallInTheFolderIsNamedAndReplaced) {
  ASSERT_EQ(run(), SETUP_EXIT_DONE);
  source_file("chart.txt", "* . * . *");
  ui = std::make_unique<ScriptedWizard>(*setup);
  ASSERT_EQ(run(), SETUP_EXIT_DONE);
  EXPECT_TRUE(shown("directory: " + install + " (" + UPGRADE_NOTE + ")"));
  EXPECT_FALSE(shown("overwrite?"));
  EXPECT_EQ(read_whole_file(install + "chart.txt"), "* . * . *");
  EXPECT_TRUE(fs::exists(log));
  EXPECT_FALSE(fs::exists(windows + "/UnInstal/Star Charta.log"));

  ui = std::make_unique<ScriptedWizard>(*setup);
  ui->typed_folder = temp.file("Elsewhere");
  ASSERT_EQ(run(), SETUP_EXIT_DONE);
  EXPECT_TRUE(fs::exists(windows + "/UnInstal/Star Charta.log"));
  EXPECT_TRUE(installed("chart.txt"));
}

// A second setup of the title waits for the first, saying so on the install
// page, and Cancel still works meanwhile.
TEST_F(RunWizardTest, SecondSetupOfATitleWaitsForTheFirst) {
  for (bool cancel : {true, false}) {
    SetUp();
    instance_lock first;
    ASSERT_EQ(first.try_take(std::string(setup->folders.windows_dir) + "\n" + "Star Chart"),
              instance_lock::attempt::taken);
    ui->cancel_on_pass = 0;
    // No to the question: the first setup ends meanwhile.
    ui->cancel_answers = {cancel};
    ui->at_cancel_question = [&first] { first.release(); };
    EXPECT_EQ(run(), cancel ? SETUP_EXIT_CANCELLED : SETUP_EXIT_DONE);
    EXPECT_TRUE(shown(WAITING_POSITION)) << cancel;
    EXPECT_EQ(fs::exists(apps), !cancel);
    EXPECT_EQ(fs::exists(log), !cancel);
    TearDown();
  }
}

// A lock folder that others can write to is not used and not waited on: the
// user is told, and the setup goes on.
TEST_F(RunWizardTest, ALockThatIsNotTheUsersOwnIsRefusedWithAWarning) {
  const std::string runtime = temp.file("runtime");
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::all);
  ScopedEnv runtime_env{"XDG_RUNTIME_DIR", runtime.c_str()};
  EXPECT_EQ(run(), SETUP_EXIT_DONE);
  EXPECT_TRUE(shown("warning: " + lock_refused_message(runtime)));
  EXPECT_FALSE(shown(WAITING_POSITION));
  EXPECT_TRUE(fs::is_empty(runtime));
}

// ---- Where the configuration is found ----------------------------------------

TEST_F(RunWizardTest, NoConfigurationNamesTheFoldersLookedIn) {
  fs::remove(source + "/setup.ini");
  const std::string package = temp.file("package");
  fs::create_directories(package);
  EXPECT_EQ(run(package), SETUP_EXIT_FAILED);
  // The error box is all there is: the setup fails before begin() is called, and no closing text
  // follows.
  ASSERT_EQ(ui->shown.size(), 1u);
  EXPECT_EQ(ui->shown[0].rfind("fatal: Error loading setup config file 'SETUP.INI'!\n     Reported "
                               "Error: Failed to open file!  Looked for setup.ini (in any case) in " +
                                   source + "/ and " + package + "/.",
                               0),
            0u)
      << ui->shown[0];
}

TEST_F(RunWizardTest, ConfigurationNamedInCapitalsIsFound) {
  fs::rename(source + "/setup.ini", source + "/SETUP.INI");
  EXPECT_EQ(run(), SETUP_EXIT_DONE);
  EXPECT_TRUE(installed("chart.txt"));
}

// A package started from another folder: its setup.ini and its files are
// found beside the program.
TEST_F(RunWizardTest, ConfigurationBesideTheProgramNamesThePackageFolder) {
  const std::string package = temp.file("package");
  fs::create_directories(package);
  // Moved, not copied: nothing is left in source, so what gets installed must have come from
  // package.
  for (const char* name : {"setup.ini", "readme.txt", "chart.txt"})
    fs::rename(source + "/" + name, package + "/" + name);
  write_whole_file(package + "/uninstal", "#!/bin/sh\n");
  EXPECT_EQ(run(package), SETUP_EXIT_DONE);
  EXPECT_EQ(read_whole_file(install + "chart.txt"), "* . *");
  EXPECT_TRUE(fs::exists(windows + "/UnInstal/uninstal"));
}

TEST_F(RunWizardTest, ConfigurationInTheCurrentFolderComesFirst) {
  const std::string package = temp.file("package");
  fs::create_directories(package);
  // This one has another title, so the begin line tells which of the two files was read.
  write_whole_file(package + "/setup.ini", "apptitle = Other\n");
  EXPECT_EQ(run(package), SETUP_EXIT_DONE);
  EXPECT_EQ(ui->shown.front(), "begin: Star Chart Application Setup...");
}

}  // namespace

#ifdef SETUP_PROGRAM
#include "tests/support/terminal_run.h"

namespace {

// Without a display, setup started from a terminal says so in one line and
// shows the pages there; its answers are typed on the terminal.
TEST_F(RunWizardTest, SetupWithoutADisplayShowsThePagesOnTheTerminal) {
  // Each pair is a text to wait for on the terminal and the keys then typed, for the welcome,
  // directory, shortcut and complete pages in turn. QT_QPA_PLATFORM is unset as well, since it
  // could choose a platform that needs no display.
  terminal_run run = run_on_terminal(
      SETUP_PROGRAM, {}, source,
      {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}},
      {{"[Enter] Next >>", "\n"}, {"[Enter] Install >>", "\n"}, {"[Enter] Continue >>", "\n"},
       {"[Enter] Finish", "\n"}});
  EXPECT_FALSE(run.timed_out) << run.output;
  EXPECT_EQ(run.exit_status, SETUP_EXIT_DONE) << run.output;
  // Matched at position 0, so the notice has to come before any page. A terminal turns a written
  // line feed into a carriage return and a line feed, hence the line ending.
  EXPECT_EQ(run.output.rfind("setup: no graphical display found; showing the setup's pages in "
                             "the terminal.\r\n",
                             0),
            0u)
      << run.output;
  EXPECT_TRUE(installed("readme.txt") && installed("chart.txt"));
  EXPECT_TRUE(fs::exists(shortcut));
}

}  // namespace
#endif
