#include "setup/cli/cli_wizard.h"

#include "tests/support/case_name.h"
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "setup/wizard/wizard_text.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/folder_tree.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

// What one call of run() left behind. A test that hands run() its own output buffer finds the text
// there, and out stays empty.
struct cli_run {
  int status = -1;
  std::string out;
  std::string err;
};

// Counts overlapping places too, because the search goes on one character after the last hit: "aa"
// is found twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

// True when the pieces stand in text in this order.
bool in_order(const std::string& text, const lines& pieces) {
  std::size_t at = 0;
  for (const std::string& piece : pieces) {
    // The next search starts at the hit itself, not behind it. Pieces may therefore overlap, and
    // the same piece listed twice is satisfied by a single place in the text; use count_of where
    // the number matters.
    at = text.find(piece, at);
    if (at == std::string::npos) return false;
  }
  return true;
}

// Output that presses Ctrl-C, as a user would, once trigger has been shown.
class InterruptingOutput : public std::stringbuf {
 public:
  explicit InterruptingOutput(std::string trigger) : trigger_(std::move(trigger)) {}

 protected:
  // Strings written to the stream arrive here in blocks. The count of the base class is passed on
  // unchanged, so the writer sees an ordinary successful write.
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    // Stored before the search, so that a trigger ending in this very block is already part of
    // str().
    std::streamsize written = std::stringbuf::xsputn(text, count);
    // The whole text so far is searched, not just this block, which also finds a trigger put
    // together from several writes. It stays in the buffer from then on, so without raised_ each
    // later write would send the signal again.
    if (!raised_ && str().find(trigger_) != std::string::npos) {
      raised_ = true;
      // raise() returns only after the handler has run, so the signal falls at a known point of
      // the run. A SIGINT handler must be in place by the time the trigger is shown: the default
      // action would end the whole test program.
      std::raise(SIGINT);
    }
    return written;
  }

 private:
  std::string trigger_;
  bool raised_ = false;
};

// Four lines for a run with no extra question. A run that asks about an existing file needs a
// fifth, and one without the shortcut page needs only three.
const char* const ALL_DEFAULTS = "\n\n\n\n";  // Next, Install, Continue, Finish

// Star Chart with three files, one in a sub-folder, in its source folder.
class CliWizardTest : public SetupTest {
 public:
  // These two are initialised while the fixture is constructed, before SetUp, so the base class
  // must have given programs and windows their values in its constructor.
  const std::string shortcut = programs + "/Star Chart/Star Chart.desktop";
  // The log of the first run. A second run finds this name taken and writes "Star Charta.log"
  // beside it.
  const std::string log = windows + "/UnInstal/Star Chart.log";

  void SetUp() override {
    SetupTest::SetUp();
    // The third file is named with a backslash here but lies at data/stars.txt, so the installs
    // also check that the separator is translated.
    configure({"desc = Maps the night sky.", "email = stars@example.org", "file = readme.txt",
               "file = chart.txt", "file = data\\stars.txt"});
    source_file("readme.txt", "Read me.");
    source_file("chart.txt", "* . *");
    source_file("data/stars.txt", "Sirius\nVega\n");
  }

  // May be called more than once in a test: the later run works on the same setup object and meets
  // the files of the earlier one. When the answers are used up, the setup sees the end of its
  // input.
  cli_run run(const std::string& answers, const std::vector<std::string>& arguments = {},
              std::streambuf* output = nullptr) {
    std::istringstream in(answers);
    std::ostringstream own_out, err;
    // A buffer handed in belongs to the caller, must outlive the call and is read by the caller
    // afterwards; otherwise the text is collected in own_out.
    std::ostream out(output != nullptr ? output : own_out.rdbuf());
    cli_run result;
    result.status = run_setup_cli(arguments, in, out, err, *setup);
    result.out = output != nullptr ? "" : own_out.str();
    result.err = err.str();
    return result;
  }

  // The name is appended as it is, which relies on install ending in a slash.
  bool installed(const std::string& name) const { return fs::exists(install + name); }
  // Looks only at whether the files exist. A test that cares which version is there must read the
  // contents as well.
  bool all_installed() const {
    return installed("readme.txt") && installed("chart.txt") && installed("data/stars.txt");
  }
  // Nothing at all: no install folder, no log.
  bool nothing_created() const {
    return !fs::exists(apps) && !fs::exists(windows + "/UnInstal") && !fs::exists(shortcut);
  }
};

// ---- A whole run -----------------------------------------------------------

TEST_F(CliWizardTest, EnterOnEveryPageInstallsEverything) {
  cli_run result = run(ALL_DEFAULTS);
  ASSERT_EQ(result.status, SETUP_CLI_DONE) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(all_installed());
  EXPECT_EQ(read_whole_file(install + "data/stars.txt"), "Sirius\nVega\n");
  EXPECT_TRUE(fs::exists(shortcut));
  EXPECT_FALSE(setup->log.is_open()) << "the setup log is closed at the end";
  EXPECT_EQ(file_lines(log).back(), "MkFile=" + shortcut);

  EXPECT_TRUE(in_order(
      result.out,
      {"Star Chart Application Setup...\n", "[Setup - Welcome]\n" + welcome_message(setup->config),
       "[Setup - Select Directory]\n" + std::string(DIRECTORY_TEXT) + "\nInstall To: " + install,
       "[Setup - Installing]\n" + install_message(setup->config),
       "File 1 of 3 (33% Complete)  " + install + "readme.txt\n",
       "File 2 of 3 (66% Complete)  " + install + "chart.txt\n",
       "File 3 of 3 (100% Complete)  " + install + "data/stars.txt\n",
       "[Setup - Create Shortcut]\n" + std::string(SHORTCUT_TEXT) + "\nAdd Shortcut In: Star Chart",
       "[Setup - Complete]\n" + complete_message(setup->config)}))
      << result.out;
}

TEST_F(CliWizardTest, KeysAreCaseBlindAndAnswersTrimmed) {
  // Blanks and a carriage return count as Enter on Welcome. C on the folder page brings the Cancel
  // question and N goes back to that page; the next three lines take Install, Continue and Finish,
  // and the last line is left over.
  cli_run result = run("  \r\nC\nN\n\n\n \t\n\n");
  EXPECT_EQ(result.status, SETUP_CLI_DONE);
  EXPECT_EQ(count_of(result.out, CANCEL_QUESTION), 1u);
  EXPECT_TRUE(all_installed());
  EXPECT_TRUE(fs::exists(shortcut));
}

TEST_F(CliWizardTest, AnAnswerThatIsNoKeyAsksAgain) {
  cli_run result = run("x\nnext\n\n\n\n\n");
  EXPECT_EQ(result.status, SETUP_CLI_DONE);
  EXPECT_EQ(count_of(result.out, "[Enter] Next >>   [c] Cancel"), 3u);
  EXPECT_EQ(count_of(result.out, welcome_message(setup->config)), 1u);
  EXPECT_TRUE(fs::exists(shortcut));
}

// ---- The install folder ----------------------------------------------------

struct folder_case {
  const char* name;
  // A leading slash stands for the temporary folder of the test; anything else is typed as it is.
  // It must not be empty, as the test looks at its first character.
  std::string typed;
  std::string folder;  // below the temporary folder, where the files go
};

// GoogleTest prints a parameter through this function, found because it is in the namespace of the
// struct. Without it, messages would show the raw bytes of the row. The other case structs have
// one for the same reason.
void PrintTo(const folder_case& c, std::ostream* out) { *out << c.name; }

class TypedInstallFolder : public CliWizardTest, public testing::WithParamInterface<folder_case> {};

TEST_P(TypedInstallFolder, ReplacesTheShownOneAndIsMadeAbsolute) {
  const folder_case& c = GetParam();
  std::string typed = c.typed;
  if (typed.front() == '/') typed = temp.path().string() + typed;
  cli_run result = run("\n" + typed + "\n\n\n");
  ASSERT_EQ(result.status, SETUP_CLI_DONE) << result.err;
  const std::string folder = temp.path().string() + c.folder;
  EXPECT_EQ(setup->config.get_install_path(), folder);
  EXPECT_TRUE(fs::exists(folder + "data/stars.txt"));
  EXPECT_FALSE(fs::exists(apps));
  // The shortcut starts the application in that folder from anywhere.
  EXPECT_NE(read_whole_file(shortcut).find("\nPath=" + folder + "\n"), std::string::npos)
      << read_whole_file(shortcut);
}

// The relative rows expect the source folder to be the current one. In the last row the blanks are
// trimmed and Typed/.. cancels out, which leaves /source/Other/. The expected folders end in one
// slash, whether or not one was typed.
INSTANTIATE_TEST_SUITE_P(
    Folders, TypedInstallFolder,
    testing::Values(folder_case{"Absolute", "/Typed", "/Typed/"},
                    folder_case{"RelativeToTheCurrentFolder", "Typed/Here", "/source/Typed/Here/"},
                    folder_case{"WithDotsAndBlanks", "  ./Typed/../Other/  ", "/source/Other/"}),
    case_name());

// ---- Another version of a file ---------------------------------------------

struct overwrite_case {
  const char* name;
  std::string answer;  // to the overwrite question
  std::string chart;   // chart.txt afterwards
  bool logged;         // a MkFile line for chart.txt in the second log
};

void PrintTo(const overwrite_case& c, std::ostream* out) { *out << c.name; }

class SecondRun : public CliWizardTest, public testing::WithParamInterface<overwrite_case> {};

TEST_P(SecondRun, AnswersTheOverwriteQuestion) {
  const overwrite_case& c = GetParam();
  ASSERT_EQ(run(ALL_DEFAULTS).status, SETUP_CLI_DONE);
  // Only chart.txt is changed, from 5 characters to a longer text. The other two files stay as the
  // first run left them, which is why a single warning is expected below.
  write_whole_file(install + "chart.txt", "a chart of another size");

  // The answer comes third, after Next and Install, because the question interrupts the copying.
  // The remaining two lines take Continue and Finish.
  cli_run result = run("\n\n" + c.answer + "\n\n\n");
  EXPECT_EQ(result.status, SETUP_CLI_DONE) << result.err;
  EXPECT_EQ(read_whole_file(install + "chart.txt"), c.chart);
  EXPECT_EQ(count_of(result.out, "[Setup - Warning]"), 1u);
  EXPECT_TRUE(in_order(
      result.out, {OVERWRITE_TEXT_BEFORE, "\n    " + install + "chart.txt\n", OVERWRITE_TEXT_AFTER,
                   OVERWRITE_ADVICE, "[Enter/s] Skip   [o] Overwrite   [a] Abort Setup"}))
      << result.out;
  EXPECT_NE(result.out.find("[Setup - Complete]"), std::string::npos);

  // The first log still exists, so this run takes the next name, with the letter a appended.
  lines second_log = file_lines(windows + "/UnInstal/Star Charta.log");
  bool chart_logged = false;
  for (const std::string& line : second_log)
    chart_logged = chart_logged || line == "MkFile=" + install + "chart.txt";
  // A file that was skipped was not written by this run, so it must not appear in the log of this
  // run.
  EXPECT_EQ(chart_logged, c.logged);
}

// The first two rows expect the same result, which makes Skip the default: Enter alone must leave
// the user's file untouched.
INSTANTIATE_TEST_SUITE_P(
    Answers, SecondRun,
    testing::Values(overwrite_case{"Skip", "s", "a chart of another size", false},
                    overwrite_case{"EnterSkips", "", "a chart of another size", false},
                    overwrite_case{"Overwrite", "o", "* . *", true}),
    case_name());

class AbortedSecondRun : public CliWizardTest, public testing::WithParamInterface<const char*> {};

TEST_P(AbortedSecondRun, EndsBeforeTheFilesAfterIt) {
  ASSERT_EQ(run(ALL_DEFAULTS).status, SETUP_CLI_DONE);
  write_whole_file(install + "chart.txt", "a chart of another size");
  fs::remove(install + "data/stars.txt");
  fs::remove(shortcut);

  cli_run result = run(std::string("\n\n") + GetParam());
  EXPECT_EQ(result.status, SETUP_CLI_CANCELLED) << result.err;
  EXPECT_EQ(read_whole_file(install + "chart.txt"), "a chart of another size");
  EXPECT_FALSE(installed("data/stars.txt"));
  EXPECT_FALSE(fs::exists(shortcut));
  EXPECT_EQ(result.out.find("[Setup - Create Shortcut]"), std::string::npos);
  EXPECT_EQ(result.out.find("[Setup - Complete]"), std::string::npos);
  EXPECT_FALSE(setup->log.is_open());
}

// Abort Setup, and the end of the input, which counts as a confirmed Cancel.
INSTANTIATE_TEST_SUITE_P(Answers, AbortedSecondRun, testing::Values("a\n", ""));

// ---- Cancel and the end of the input ---------------------------------------

TEST_F(CliWizardTest, CancelOnWelcomeAnsweredNoThenYes) {
  cli_run result = run("c\nn\nc\ny\n");
  EXPECT_EQ(result.status, SETUP_CLI_CANCELLED);
  EXPECT_EQ(count_of(result.out, "[Cancel Setup]\n" + std::string(CANCEL_QUESTION)), 2u);
  EXPECT_EQ(count_of(result.out, welcome_message(setup->config)), 1u);
  EXPECT_EQ(result.out.find("[Setup - Select Directory]"), std::string::npos);
  EXPECT_TRUE(nothing_created());
}

// One row tells where the answers stop and what must be on disk and on screen by then. Without
// installs the test demands that nothing at all was created.
struct early_end_case {
  const char* name;
  std::string answers;
  bool installs;
  bool shortcut;
  bool complete;  // the Complete page shown
  int status;
};

void PrintTo(const early_end_case& c, std::ostream* out) { *out << c.name; }

class EarlyEnd : public CliWizardTest, public testing::WithParamInterface<early_end_case> {};

TEST_P(EarlyEnd, LeavesWhatThePagesBeforeDid) {
  const early_end_case& c = GetParam();
  cli_run result = run(c.answers);
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.err, "");
  if (c.installs) {
    EXPECT_TRUE(all_installed());
  } else {
    EXPECT_TRUE(nothing_created());
  }
  EXPECT_EQ(fs::exists(shortcut), c.shortcut);
  EXPECT_EQ(result.out.find("[Setup - Complete]") != std::string::npos, c.complete);
  EXPECT_FALSE(setup->log.is_open());
}

// The folder page is the dividing line in these rows. An end of the input up to there cancels with
// nothing created; on the shortcut or Complete page the files are already in place, and the run
// counts as done.
INSTANTIATE_TEST_SUITE_P(
    Answers, EarlyEnd,
    testing::Values(
        early_end_case{"EndOnWelcome", "", false, false, false, SETUP_CLI_CANCELLED},
        early_end_case{"EndAtTheCancelQuestion", "c\n", false, false, false, SETUP_CLI_CANCELLED},
        early_end_case{"EndOnTheFolderPage", "\n", false, false, false, SETUP_CLI_CANCELLED},
        early_end_case{"CancelOnTheFolderPage", "\nc\ny\n", false, false, false,
                       SETUP_CLI_CANCELLED},
        // The shortcut page has no Cancel: the end of the input skips it.
        early_end_case{"EndOnTheShortcutPage", "\n\n", true, false, true, SETUP_CLI_DONE},
        early_end_case{"SkipOnTheShortcutPage", "\n\ns\n\n", true, false, true, SETUP_CLI_DONE},
        early_end_case{"EndOnComplete", "\n\n\n", true, true, true, SETUP_CLI_DONE}),
    case_name());

TEST_F(CliWizardTest, SkipOnTheShortcutPageMakesNoFolderAndNoLogLine) {
  cli_run result = run("\n\ns\n\n");
  EXPECT_EQ(result.status, SETUP_CLI_DONE);
  // Skipping must not leave an empty shortcut folder behind either.
  EXPECT_FALSE(fs::exists(programs + "/Star Chart"));
  for (const std::string& line : file_lines(log))
    EXPECT_EQ(line.find(programs), std::string::npos) << line;
}

struct interrupt_case {
  const char* name;
  std::string answer;  // to the Cancel question, and to the removal question after a Yes
  bool rest_installed;
  int status;
};

void PrintTo(const interrupt_case& c, std::ostream* out) { *out << c.name; }

class InterruptedInstall : public CliWizardTest,
                           public testing::WithParamInterface<interrupt_case> {};

TEST_P(InterruptedInstall, AsksBeforeTheNextFile) {
  const interrupt_case& c = GetParam();
  // The progress line of chart.txt sets off the signal. By then readme.txt is copied, but
  // chart.txt is only announced.
  InterruptingOutput output("File 2 of 3");
  // The answer is third in line because the Cancel question comes up during the copying. After "n"
  // the next two lines take Continue and Finish; after "y" they stay unread.
  cli_run result = run("\n\n" + c.answer + "\n\n\n", {}, &output);
  const std::string shown = output.str();
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_TRUE(in_order(shown, {"File 2 of 3", "[Cancel Setup]\n" + std::string(CANCEL_QUESTION)}))
      << shown;
  EXPECT_TRUE(installed("readme.txt"));
  // With "y" even the file just announced is missing, so the question must come between the
  // progress line and the copying.
  EXPECT_EQ(installed("chart.txt"), c.rest_installed);
  EXPECT_EQ(installed("data/stars.txt"), c.rest_installed);
  EXPECT_EQ(fs::exists(shortcut), c.rest_installed);
  // What was done before the Cancel stays.
  EXPECT_TRUE(installed("uninstal.sh"));
  EXPECT_TRUE(fs::exists(log));
}

INSTANTIATE_TEST_SUITE_P(Answers, InterruptedInstall,
                         testing::Values(interrupt_case{"YesKeepingTheFiles", "y\nn", false,
                                                        SETUP_CLI_CANCELLED},
                                         interrupt_case{"No", "n", true, SETUP_CLI_DONE}),
                         case_name());

// ---- The shortcut folder ---------------------------------------------------

struct shortcut_case {
  const char* name;
  std::string typed;
  std::string link;  // below the Programs folder
};

void PrintTo(const shortcut_case& c, std::ostream* out) { *out << c.name; }

class TypedShortcutFolder : public CliWizardTest,
                            public testing::WithParamInterface<shortcut_case> {};

// Whatever is typed is read below the Programs folder, so the shortcut cannot land elsewhere, and
// the default folder is not created beside it.
TEST_P(TypedShortcutFolder, IsBelowTheProgramsFolder) {
  const shortcut_case& c = GetParam();
  cli_run result = run("\n\n" + c.typed + "\n\n");
  ASSERT_EQ(result.status, SETUP_CLI_DONE) << result.err;
  EXPECT_TRUE(fs::exists(programs + "/" + c.link));
  EXPECT_FALSE(fs::exists(shortcut));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, TypedShortcutFolder,
    testing::Values(shortcut_case{"TwoLevels", "Tools/Chart", "Tools/Chart/Star Chart.desktop"},
                    shortcut_case{"TheProgramsFolderItself", ".", "Star Chart.desktop"},
                    // An absolute path is read below the Programs folder too.
                    shortcut_case{"Absolute", "/Chart", "Chart/Star Chart.desktop"}),
    case_name());

TEST_F(CliWizardTest, NoProgramsFolderWarnsAndGoesOn) {
  // With none of these three variables there is no place to find a Programs folder in. The values
  // return when the objects go out of scope.
  ScopedEnv no_home("HOME", nullptr);
  ScopedEnv no_data("XDG_DATA_HOME", nullptr);
  ScopedEnv no_programs("SETUP_PROGRAMS_DIR", nullptr);
  // Three lines are enough: the shortcut page is left out, so the third one finishes the Complete
  // page.
  cli_run result = run("\n\n\n");
  EXPECT_EQ(result.status, SETUP_CLI_DONE);
  EXPECT_EQ(result.err, "[Setup Warning]\n" + std::string(NO_PROGRAMS_FOLDER_WARNING) + "\n");
  EXPECT_EQ(result.out.find("[Setup - Create Shortcut]"), std::string::npos);
  EXPECT_NE(result.out.find("[Setup - Complete]"), std::string::npos);
  EXPECT_TRUE(all_installed());
}

// Without a setup log nothing can uninstall the application: one warning,
// no script, and the run still completes.
TEST_F(CliWizardTest, NoSetupLogWarnsOnceAndCompletes) {
  const std::string log_folder = windows + "/UnInstal/";
  fs::create_directories(log_folder);
  write_whole_file(log_folder + "Star Chart.log", "old");
  // The plain name and the letters a to y make 26 log names, all taken now. The run is expected to
  // give up at that point and go on without a log.
  for (char letter = 'a'; letter <= 'y'; ++letter)
    write_whole_file(log_folder + "Star Chart" + letter + ".log", "old");
  cli_run result = run(ALL_DEFAULTS);
  EXPECT_EQ(result.status, SETUP_CLI_DONE);
  // The comparison is with the whole of standard error, so a second warning would fail the test.
  EXPECT_EQ(result.err, "[Setup Warning]\n" + std::string(NO_SETUP_LOG_WARNING) + "\n");
  EXPECT_NE(result.out.find("[Setup - Complete]"), std::string::npos);
  EXPECT_TRUE(all_installed());
  EXPECT_FALSE(installed("uninstal.sh"));
}

// Texts of the configuration reach the terminal with their control
// characters shown, not acted on; the title's file name form names the
// default shortcut folder.
TEST_F(CliWizardTest, ConfigurationTextsAreShownWithControlsEscaped) {
  // Replaces the configuration made in SetUp. The texts carry an escape sequence, a bell and a
  // delete character, and the title also has a slash, which cannot be part of a folder name.
  write_whole_file(source + "/setup.ini",
                   "apptitle = Star\x1b[2JChart/2\ndesc = Beep\a\x7f\ninstallpath = " + install +
                       "\nemail = a\x1b[31m@example.org\nfile = chart.txt\n");
  cli_run result = run(ALL_DEFAULTS);
  ASSERT_EQ(result.status, SETUP_CLI_DONE) << result.err;
  // The character is reported as a number, since printing it raw would act on the terminal of
  // whoever reads the failure.
  for (char control : {'\x1b', '\a', '\x7f'})
    EXPECT_EQ(result.out.find(control), std::string::npos) << int(control);
  // The title is shown with its slash, but the folder offered has an underscore there: "Chart/2"
  // becomes "Chart_2".
  EXPECT_TRUE(in_order(result.out, {"Star\\x1b[2JChart/2 Application Setup...",
                                    "Beep\\x07\\x7f", "Add Shortcut In: Star\\x1b[2JChart_2",
                                    "E-Mail: a\\x1b[31m@example.org"}))
      << result.out;
  // Escaping is for the display only. The names on disk keep the real control character.
  EXPECT_TRUE(fs::exists(programs + "/Star\x1b[2JChart_2/Star\x1b[2JChart_2.desktop"));
}

// ---- Fatal errors ----------------------------------------------------------

struct fatal_case {
  const char* name;
  // Breaks one thing after SetUp has prepared a working installation. It gets the fixture as an
  // argument because the rows are built before any fixture exists, and it can reach only public
  // members.
  std::function<void(CliWizardTest&)> spoil;
  std::string detail;
  std::string message;
  bool title_shown;  // the run got past loading the configuration
};

void PrintTo(const fatal_case& c, std::ostream* out) { *out << c.name; }

class FatalError : public CliWizardTest, public testing::WithParamInterface<fatal_case> {};

TEST_P(FatalError, ShowsTheErrorBoxAndFails) {
  const fatal_case& c = GetParam();
  c.spoil(*this);
  cli_run result = run(ALL_DEFAULTS);
  EXPECT_EQ(result.status, SETUP_CLI_FAILED);
  lines shown = split_lines(result.err);
  ASSERT_EQ(shown.size(), 8u) << result.err;
  EXPECT_EQ(shown[0], "[Setup Error]");
  EXPECT_EQ(shown[1], c.detail);
  EXPECT_EQ(shown[2].substr(0, 21 + c.message.size()), "     Reported Error: " + c.message);
  EXPECT_EQ(shown[7], "Aborting Setup...");
  EXPECT_EQ(result.out.find("Star Chart Application Setup...") != std::string::npos, c.title_shown);
  EXPECT_EQ(result.out.find("[Setup - Complete]"), std::string::npos);
  EXPECT_FALSE(setup->log.is_open());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FatalError,
    testing::Values(
        fatal_case{"NoConfiguration", [](CliWizardTest& t) { fs::remove(t.source + "/setup.ini"); },
                   "Error loading setup config file 'SETUP.INI'!", "Failed to open file!", false},
        fatal_case{"BadFileLine",
                   [](CliWizardTest& t) {
                     // The name leads out of the folder through "..", and it is refused while the
                     // configuration is loaded, before the title is shown.
                     write_whole_file(t.source + "/setup.ini", "file = ..\\escape.txt\n");
                   },
                   "Error loading setup config file 'SETUP.INI'!",
                   "Invalid file name in setup configuration!", false},
        fatal_case{"InstallFolderUnusable",
                   [](CliWizardTest& t) { write_whole_file(t.apps, "a file, no folder"); },
                   "Error installing application!", "Error attempting to create directory!", true},
        fatal_case{"SourceFileMissing",
                   [](CliWizardTest& t) { fs::remove(t.source + "/chart.txt"); },
                   "Error installing file 'chart.txt'!",
                   "Error copying file to destination directory!", true},
        fatal_case{"ShortcutFolderUnusable",
                   [](CliWizardTest& t) { write_whole_file(t.programs + "/Star Chart", ""); },
                   "Error creating application Shortcuts!", "Error attempting to create directory!",
                   true}),
    case_name());

TEST_F(CliWizardTest, TheErrorBoxNamesTheAddressToWriteTo) {
  fs::remove(source + "/chart.txt");
  lines shown = split_lines(run("\n\nn\n").err);
  ASSERT_GE(shown.size(), 6u);
  EXPECT_EQ(shown[5], "          stars@example.org");
  // Kept at the removal question: the files before the failed one stay.
  EXPECT_TRUE(installed("readme.txt"));
  EXPECT_FALSE(installed("data/stars.txt"));
}

// ---- Taking back an install that did not finish ----------------------------

struct rollback_case {
  const char* name;
  std::vector<std::string> arguments;
  std::string answers;
  std::function<void(CliWizardTest&)> spoil;  // what makes the run end early
  const char* interrupt_at;                   // Ctrl-C once this is shown, or null
  int status;
};

void PrintTo(const rollback_case& c, std::ostream* out) { *out << c.name; }

class RolledBack : public CliWizardTest, public testing::WithParamInterface<rollback_case> {};

// Once the install has made something, a confirmed cancel or a fatal error
// asks whether to remove it; Yes (Enter, or an unattended run) leaves the
// folders as they were before the setup, with the exit status unchanged.
TEST_P(RolledBack, LeavesTheFoldersAsBefore) {
  const rollback_case& c = GetParam();
  if (c.spoil) c.spoil(*this);
  const folder_tree before = tree_of(temp.path());
  InterruptingOutput output(c.interrupt_at != nullptr ? c.interrupt_at : "\x01never");
  cli_run result = run(c.answers, c.arguments, &output);
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_TRUE(in_order(output.str(), {"[Setup]\n" + std::string(ROLLBACK_QUESTION),
                                      "What it installed has been removed."}))
      << output.str();
  EXPECT_EQ(tree_of(temp.path()), before);
}

// A link that points nowhere cannot be read, not even by root.
void unreadable_second_file(CliWizardTest& t) {
  fs::remove(t.source + "/chart.txt");
  fs::create_symlink(t.temp.file("nowhere"), t.source + "/chart.txt");
}

// The files as a folder line whose tree Ctrl-C stops once part of it is
// made (at its file 4 of 5).
void as_one_folder_line(CliWizardTest& t) {
  t.configure({"file = readme.txt", "file = data\\"});
  t.source_file("data/deep/chart.txt", "* . *");
}

// A folder line whose tree holds, after its first file, one that cannot be
// read.
void unreadable_file_in_a_tree(CliWizardTest& t) {
  t.configure({"file = data"});
  t.source_file("data/a.txt", "first");
  fs::create_symlink(t.temp.file("nowhere"), t.source + "/data/b.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RolledBack,
    testing::Values(
        rollback_case{"UnattendedCancelAfterTheFirstFile", {"--unattended"}, "", nullptr,
                      "File 2 of 3", SETUP_CLI_CANCELLED},
        rollback_case{"UnattendedFatalErrorPartWay", {"--unattended"}, "", unreadable_second_file,
                      nullptr, SETUP_CLI_FAILED},
        rollback_case{"UnattendedCancelInAFolderLine", {"--unattended"}, "", as_one_folder_line,
                      "File 4 of 5", SETUP_CLI_CANCELLED},
        rollback_case{"UnattendedFatalErrorInAFolderLine", {"--unattended"}, "",
                      unreadable_file_in_a_tree, nullptr, SETUP_CLI_FAILED},
        rollback_case{"CancelAfterTheFirstFileAndEnter", {}, "\n\ny\n\n", nullptr,
                      "File 2 of 3", SETUP_CLI_CANCELLED},
        rollback_case{"FatalErrorPartWayAndYes", {}, "\n\ny\n", unreadable_second_file, nullptr,
                      SETUP_CLI_FAILED}),
    case_name());

// ---- --yes -----------------------------------------------------------------

TEST_F(CliWizardTest, YesTakesEveryDefaultWithoutReading) {
  // Answers that would cancel if they were read.
  cli_run result = run("c\ny\n", {"--yes"});
  EXPECT_EQ(result.status, SETUP_CLI_DONE) << result.err;
  EXPECT_TRUE(all_installed());
  EXPECT_TRUE(fs::exists(shortcut));
  // Each default that is taken is written out as if it had been chosen, so the output still tells
  // what was answered on which page.
  EXPECT_TRUE(
      in_order(result.out, {"> Next >>\n", "> Install >>\n", "> Continue >>\n", "> Finish\n"}))
      << result.out;
}

TEST_F(CliWizardTest, YesSkipsAnotherVersion) {
  ASSERT_EQ(run(ALL_DEFAULTS).status, SETUP_CLI_DONE);
  write_whole_file(install + "chart.txt", "a chart of another size");
  cli_run result = run("", {"--yes"});
  EXPECT_EQ(result.status, SETUP_CLI_DONE);
  EXPECT_EQ(read_whole_file(install + "chart.txt"), "a chart of another size");
  // The overwrite question is still put on the page, and its default leaves the existing file as
  // it is.
  EXPECT_NE(result.out.find("> Skip\n"), std::string::npos);
}

TEST_F(CliWizardTest, YesTakesCtrlCAsAConfirmedCancel) {
  InterruptingOutput output("File 2 of 3");
  cli_run result = run("n\n", {"--yes"}, &output);
  EXPECT_EQ(result.status, SETUP_CLI_CANCELLED);
  // and removes what was installed.
  EXPECT_FALSE(installed("readme.txt"));
  EXPECT_FALSE(installed("chart.txt"));
  EXPECT_FALSE(fs::exists(shortcut));
  EXPECT_TRUE(nothing_created());
}

// ---- Arguments -------------------------------------------------------------

struct arguments_case {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string out;  // a piece of standard output
  std::string err;  // a piece of standard error
};

void PrintTo(const arguments_case& c, std::ostream* out) { *out << c.name; }

class Arguments : public CliWizardTest, public testing::WithParamInterface<arguments_case> {};

TEST_P(Arguments, GiveTheirStatus) {
  const arguments_case& c = GetParam();
  cli_run result = run(ALL_DEFAULTS, c.arguments);
  EXPECT_EQ(result.status, c.status);
  EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
  EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  // Only a run installs.
  EXPECT_EQ(fs::exists(apps), c.out == "[Setup - Complete]");
}

const char* const USAGE_LINE = "Usage: setup-cli [--config FILE] [--unattended [--dir FOLDER]\n";

// The version is compared only up to "1.", so a new minor number does not break the test. A bare
// file name is refused, as a configuration must come after --config, and an unknown argument is
// repeated with its control characters escaped.
INSTANTIATE_TEST_SUITE_P(
    Lines, Arguments,
    testing::Values(
        arguments_case{"Help", {"--help"}, SETUP_CLI_DONE, USAGE_LINE, ""},
        arguments_case{"Version", {"--version"}, SETUP_CLI_DONE, "setup-cli 1.", ""},
        arguments_case{"OtherConfiguration",
                       {"--config", "setup.ini"},
                       SETUP_CLI_DONE,
                       "[Setup - Complete]",
                       ""},
        arguments_case{"UnknownOption",
                       {"--frobnicate"},
                       SETUP_CLI_USAGE,
                       "",
                       "setup-cli: unknown argument: --frobnicate\n" + std::string(USAGE_LINE)},
        arguments_case{"UnknownOptionWithAnEscapeSequence",
                       {"--frob\x1b[31m"},
                       SETUP_CLI_USAGE,
                       "",
                       "setup-cli: unknown argument: --frob\\x1b[31m\n"},
        arguments_case{"AWord", {"setup.ini"}, SETUP_CLI_USAGE, "", USAGE_LINE},
        arguments_case{
            "ConfigWithoutFile", {"--config"}, SETUP_CLI_USAGE, "", "--config needs a file"},
        arguments_case{"ConfigTwice",
                       {"--config", "a.ini", "--config", "b.ini"},
                       SETUP_CLI_USAGE,
                       "",
                       "--config given twice"}),
    case_name());

TEST_F(CliWizardTest, ConfigReadsTheNamedFile) {
  // With the usual file gone, the run can succeed only by reading the named one.
  fs::rename(source + "/setup.ini", source + "/chart.ini");
  write_whole_file(source + "/chart.ini",
                   read_whole_file(source + "/chart.ini") + "apptitle = Other Chart\n");
  cli_run result = run(ALL_DEFAULTS, {"--config", "chart.ini"});
  EXPECT_EQ(result.status, SETUP_CLI_DONE) << result.err;
  // rfind with position 0 looks at the very start and nowhere else, so this checks that the output
  // begins with the title.
  EXPECT_EQ(result.out.rfind("Other Chart Application Setup...\n", 0), 0u) << result.out;
  EXPECT_TRUE(all_installed());
}

// ---- The program -----------------------------------------------------------

struct program_case {
  const char* name;
  std::string arguments;
  int status;
};

void PrintTo(const program_case& c, std::ostream* out) { *out << c.name; }

class Program : public CliWizardTest, public testing::WithParamInterface<program_case> {};

// Standard input is empty: a run without --yes ends on the Welcome page.
TEST_P(Program, ExitsWithItsStatus) {
  const program_case& c = GetParam();
  program_run result = run_program(SETUP_CLI_PROGRAM, c.arguments);
  EXPECT_EQ(result.exit_status, c.status) << result.out << result.err;
  // Only --yes gets as far as copying; the other rows must leave the install folder incomplete or
  // absent.
  EXPECT_EQ(all_installed(), c.arguments == "--yes");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Program,
    testing::Values(program_case{"Installed", "--yes", SETUP_CLI_DONE},
                    program_case{"CancelledByTheEndOfTheInput", "", SETUP_CLI_CANCELLED},
                    program_case{"MissingConfiguration", "--config missing.ini", SETUP_CLI_FAILED},
                    program_case{"BadArguments", "--frobnicate", SETUP_CLI_USAGE}),
    case_name());

// A folder opens for reading on Linux; the run must end, at once, with the
// error box.
class FolderAsConfiguration : public CliWizardTest,
                              public testing::WithParamInterface<const char*> {};

TEST_P(FolderAsConfiguration, FailsWithTheOpenError) {
  fs::remove(source + "/setup.ini");
  // A folder takes the place of the file, either under the usual name or under one passed with
  // --config.
  fs::create_directory(source + "/" + GetParam());
  // timeout passes on the status of the program it runs, or gives 124 if that is still running
  // after ten seconds. A run that hangs on the folder thus fails the test and does not block it.
  std::string arguments = "10 " + shell_word(SETUP_CLI_PROGRAM);
  if (std::string(GetParam()) != "setup.ini") arguments += std::string(" --config ") + GetParam();
  program_run result = run_program("timeout", arguments);
  EXPECT_EQ(result.exit_status, SETUP_CLI_FAILED) << "124 is the time limit";
  lines shown = split_lines(result.err);
  ASSERT_GE(shown.size(), 3u) << result.err;
  // The usual file keeps the fixed text; another names itself.
  const std::string name = std::string(GetParam()) == "setup.ini" ? "SETUP.INI" : GetParam();
  EXPECT_EQ(shown[1], "Error loading setup config file '" + name + "'!");
  EXPECT_EQ(shown[2], "     Reported Error: Failed to open file!");
}

INSTANTIATE_TEST_SUITE_P(Names, FolderAsConfiguration, testing::Values("setup.ini", "somedir"));

TEST_F(CliWizardTest, TheMissingConfigurationFirstLineOnStandardError) {
  fs::remove(source + "/setup.ini");
  program_run result = run_program(SETUP_CLI_PROGRAM, "");
  EXPECT_EQ(result.exit_status, SETUP_CLI_FAILED);
  // The configuration is loaded before anything is shown, so a failure there leaves standard
  // output empty.
  EXPECT_EQ(result.out, "");
  lines shown = split_lines(result.err);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[1], "Error loading setup config file 'SETUP.INI'!");
}

TEST_F(CliWizardTest, TheExampleInstallsWithYes) {
  fs::remove_all(source);
  fs::copy(STAR_CHART_EXAMPLE, source, fs::copy_options::recursive);
  // Deleting the source folder also takes away the current folder, and the new one of the same
  // name is not the same folder. It has to be entered again so that the program starts in the
  // copied example.
  fs::current_path(source);
  program_run result = run_program(SETUP_CLI_PROGRAM, "--yes");
  ASSERT_EQ(result.exit_status, SETUP_CLI_DONE) << result.out << result.err;
  EXPECT_EQ(result.err, "");

  const std::string installed_to = source + "/installed/Star Chart/";
  for (const char* name : {"readme.txt", "chart.txt", "data/stars.txt"}) {
    // Makes sure the example has contents, as two empty texts would pass the comparison below.
    EXPECT_FALSE(read_whole_file(source + "/" + name).empty()) << name;
    EXPECT_EQ(read_whole_file(installed_to + name), read_whole_file(source + "/" + name)) << name;
  }
  EXPECT_TRUE(fs::exists(installed_to + "uninstal.sh"));
  EXPECT_TRUE(fs::exists(shortcut));
  lines logged = file_lines(log);
  ASSERT_GE(logged.size(), 3u);
  EXPECT_EQ(logged[1], "AppTitle=Star Chart");
  EXPECT_EQ(logged[2], "EMail=starchart@example.org");
  EXPECT_EQ(logged.back(), "MkFile=" + shortcut);
}

// The pages go to a pipe whose reader has gone, with the default action of
// SIGPIPE, which would end the program before its first file: the install
// still runs to the end and the lost pages are said on standard error.
TEST_F(CliWizardTest, TheExampleInstallsWhenNobodyReadsThePages) {
  fs::remove_all(source);
  fs::copy(STAR_CHART_EXAMPLE, source, fs::copy_options::recursive);
  fs::current_path(source);
  // Prepares the state in which the program starts; --yes is needed because no one answers.
  program_run result = run_program_with(SETUP_CLI_PROGRAM, {"--yes"}, [] {
    // An ignored signal stays ignored in a program started from this one, which would hide the
    // case being tested.
    std::signal(SIGPIPE, SIG_DFL);
    int ends[2];
    // With the reading end closed, the first write to the pipe fails. dup2 then makes the writing
    // end standard output. _exit leaves at once, without running exit handlers or flushing buffers
    // copied from the test program.
    if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], 1) < 0) _exit(125);
  });
  EXPECT_EQ(result.exit_status, SETUP_CLI_DONE) << result.err;
  // Several pages are lost, but the message must appear once and alone.
  EXPECT_EQ(result.err, "setup-cli: standard output: Could not write to file!\n");
  const std::string installed_to = source + "/installed/Star Chart/";
  for (const char* name : {"readme.txt", "chart.txt", "data/stars.txt"})
    EXPECT_EQ(read_whole_file(installed_to + name), read_whole_file(source + "/" + name)) << name;
  EXPECT_TRUE(fs::exists(shortcut));
}

}  // namespace

// ---- Unattended runs ---------------------------------------------------------

namespace {

struct unattended_case {
  const char* name;
  std::vector<std::string> arguments;
  std::string installed_to;  // below the test's folder
  std::string shortcut;      // below the Programs folder; empty: none
  std::string chart;         // chart.txt afterwards, an older one being there
};

void PrintTo(const unattended_case& c, std::ostream* out) { *out << c.name; }

class Unattended : public CliWizardTest, public testing::WithParamInterface<unattended_case> {};

// Nothing is read; each page takes the answer its option gives, or its
// default.
TEST_P(Unattended, TakesTheOptionsAnswers) {
  const unattended_case& c = GetParam();
  const std::string target = temp.file(c.installed_to) + "/";
  fs::create_directories(target);
  // An older chart.txt is there before the run, so each row also meets the overwrite question and
  // shows how it was settled.
  write_whole_file(target + "chart.txt", "an older chart");
  // The input would cancel the run if any of it were read.
  cli_run result = run("c\ny\n", c.arguments);
  EXPECT_EQ(result.status, SETUP_CLI_DONE) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_whole_file(target + "readme.txt"), "Read me.");
  EXPECT_EQ(read_whole_file(target + "chart.txt"), c.chart);
  if (c.shortcut.empty()) {
    // The whole Programs folder must be empty, so a shortcut under an unexpected name would be
    // noticed too.
    EXPECT_TRUE(fs::is_empty(programs)) << "no shortcut";
  } else {
    EXPECT_TRUE(fs::exists(programs + "/" + c.shortcut));
  }
  EXPECT_NE(result.out.find("[Setup - Complete]"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Options, Unattended,
    testing::Values(
        unattended_case{"Defaults", {"--unattended"}, "Apps/Star Chart",
                        "Star Chart/Star Chart.desktop", "an older chart"},
        unattended_case{"YesIsUnattended", {"--yes"}, "Apps/Star Chart",
                        "Star Chart/Star Chart.desktop", "an older chart"},
        unattended_case{"Folder", {"--unattended", "--dir", "~/Chart"}, "home/Chart",
                        "Star Chart/Star Chart.desktop", "an older chart"},
        unattended_case{"FolderJoined", {"--unattended", "--dir=~/Chart"}, "home/Chart",
                        "Star Chart/Star Chart.desktop", "an older chart"},
        unattended_case{"ShortcutFolderJoined",
                        {"--unattended", "--shortcut-folder=Tools/Charts"},
                        "Apps/Star Chart",
                        "Tools/Charts/Star Chart.desktop",
                        "an older chart"},
        unattended_case{"NoShortcut", {"--unattended", "--no-shortcut"}, "Apps/Star Chart", "",
                        "an older chart"},
        unattended_case{"ShortcutFolder",
                        {"--unattended", "--shortcut-folder", "Tools/Charts"},
                        "Apps/Star Chart",
                        "Tools/Charts/Star Chart.desktop",
                        "an older chart"},
        unattended_case{"Overwrite", {"--overwrite", "overwrite", "--unattended"},
                        "Apps/Star Chart", "Star Chart/Star Chart.desktop", "* . *"}),
    case_name());

// A quiet run shows no page and no progress: only the closing text, the
// same as the Complete page's.
TEST_F(CliWizardTest, QuietShowsOnlyTheClosingText) {
  const cli_run shown = run("", {"--unattended", "--no-shortcut"});
  ASSERT_EQ(shown.status, SETUP_CLI_DONE) << shown.err;
  fs::remove_all(apps);
  const cli_run quiet = run("", {"--unattended", "--no-shortcut", "--quiet"});
  EXPECT_EQ(quiet.status, SETUP_CLI_DONE) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out.find('['), std::string::npos) << quiet.out;
  ASSERT_NE(quiet.out.find("application has been installed"), std::string::npos) << quiet.out;
  EXPECT_NE(shown.out.find(quiet.out), std::string::npos) << quiet.out;
}

struct usage_case {
  const char* name;
  std::vector<std::string> arguments;
  std::string problem;
};

void PrintTo(const usage_case& c, std::ostream* out) { *out << c.name; }

class UnattendedUsage : public CliWizardTest, public testing::WithParamInterface<usage_case> {};

TEST_P(UnattendedUsage, MakesNoRun) {
  const usage_case& c = GetParam();
  cli_run result = run(ALL_DEFAULTS, c.arguments);
  EXPECT_EQ(result.status, SETUP_CLI_USAGE);
  // The problem must open standard error, with the usage right after it. Searching at position 0
  // alone rules out any text before it.
  EXPECT_EQ(result.err.rfind("setup-cli: " + c.problem + "\nUsage: setup-cli ", 0), 0u)
      << result.err;
  EXPECT_FALSE(fs::exists(apps));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, UnattendedUsage,
    testing::Values(
        usage_case{"FolderWithoutUnattended", {"--dir", "/opt"}, "--dir needs --unattended"},
        usage_case{"NoShortcutWithoutUnattended", {"--no-shortcut"},
                   "--no-shortcut needs --unattended"},
        usage_case{"FolderWithoutAValue", {"--unattended", "--dir"}, "--dir needs a folder"},
        usage_case{"FolderTwice", {"--unattended", "--dir", "a", "--dir", "b"},
                   "--dir given twice"},
        usage_case{"BothShortcutAnswers",
                   {"--unattended", "--no-shortcut", "--shortcut-folder", "x"},
                   "--shortcut-folder and --no-shortcut exclude each other"},
        usage_case{"OverwriteAnswerUnknown", {"--unattended", "--overwrite", "ask"},
                   "--overwrite takes skip or overwrite, not ask"},
        usage_case{"FolderJoinedAndGivenAgain", {"--unattended", "--dir=a", "--dir", "b"},
                   "--dir given twice"},
        usage_case{"AValueJoinedToAnOptionWithout", {"--unattended=yes"},
                   "unknown argument: --unattended=yes"},
        usage_case{"QuietWithoutUnattended", {"--quiet"}, "--quiet needs --unattended"}),
    case_name());

}  // namespace
