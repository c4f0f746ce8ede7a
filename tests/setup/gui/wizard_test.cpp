// The setup wizard driven through its real widgets under the offscreen
// platform, on the Star Chart example in temporary folders: the pages'
// texts, the whole run, Cancel and Escape on every page, the typed and
// browsed folders, the overwrite question, Skip, the fatal errors and the
// warnings. A script acts on each page as it comes up; the boxes and folder
// dialogs are answered through the wizard's hooks.
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "setup/gui/background_window.h"
#include "setup/gui/resources.h"
#include "setup/gui/setup_wizard.h"
#include "setup/gui/wizard_dialogs.h"
#include "setup/gui/wizard_page.h"
#include "platform/filecopy.h"
#include "platform/posix/posix_calls.h"
#include "setup/engine/setup_type.h"
#include "setup/wizard/wizard_choices.h"
#include "setup/wizard/wizard_text.h"
#include "tests/support/folder_tree.h"

namespace fs = std::filesystem;
using setup_gui::box_kind;

namespace {

// A file that is missing or cannot be opened gives an empty string, not a failure: nothing is read
// from the stream and the text stays empty. An empty answer therefore does not tell an empty file
// from an absent one.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes the parent folders first, so a test may name a path whose folders do not exist yet. An
// existing file is replaced. The stream is a temporary and closes at the end of its statement, so
// the text is in the file before the caller goes on to run the wizard.
void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Holds an environment variable at a value, or removed when the value is null, for as long as the
// object lives, and then puts back what was there. Guards on the same name must end in the reverse
// order of their making. Those in env_ have different names, so their order among themselves does
// not matter.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv or unsetenv runs, because the pointer from getenv may
    // no longer hold it afterwards.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  // Empty when the variable was not set at all, which differs from set to an empty text: the
  // destructor removes the variable in the first case and sets it to "" in the second.
  std::optional<std::string> old_;
};

// A box the wizard showed, as it was when it came up (its owner may be gone
// afterwards).
struct shown_box {
  // The hook in init fills these fields by position, so their order here must match the order
  // there. Several are bool in a row, and two of them exchanged would still compile.
  bool owned = false;      // in front of a window
  bool owner_is_page = false;
  bool owner_visible = false;
  QString owner_title;
  bool owned_by_background = false;
  box_kind kind;
  std::string caption;
  std::string text;
  int visible_windows;  // top-level windows shown behind it
};

// One call of the folder dialog hook: whether a wizard page was the owner, the dialog's title and
// the folder it was told to start in. It is recorded whether or not an answer was queued.
struct folder_dialog {
  bool owner_is_page;
  std::string title;
  std::string start;
};

// What one page showed when the script acted on it.
struct page_view {
  // Keyed by control id and holding just the controls the page has, so at() with an id the page
  // lacks throws instead of comparing an empty text.
  std::map<int, QString> texts;
  bool cancel_shown = false;
  bool close_button = false;
  bool modal = false;
  bool owner_is_background = false;
  QString owner_title;
};

using page_action = std::function<void(WizardPage&)>;

// One step of the user: the page it waits for (by its caption, as a user
// finds it), a condition on the page, and what is done there.
struct step {
  std::string caption;
  page_action act;
  // Left empty, the step acts as soon as its page is visible. Otherwise the step waits, and with
  // it the rest of the script, until this returns true. That is how several steps on the install
  // page tell one file from the next.
  std::function<bool(WizardPage&)> ready;
};

// Presses a button as a user can: a button that is absent or hidden fails the test instead of
// being pressed from code. A failed QVERIFY2 returns from this function alone, so the caller's
// action carries on. The failure is noticed by look at its next turn, which then ends the pages.
void click(WizardPage& page, int id) {
  auto* button = qobject_cast<QPushButton*>(page.control(id));
  QVERIFY2(button != nullptr && button->isVisible(), qPrintable(QStringLiteral("button %1").arg(id)));
  QTest::mouseClick(button, Qt::LeftButton);
}

// The id is captured by value because the action runs later, from the driver in run, when the call
// that built it has long returned.
page_action press(int id) {
  return [id](WizardPage& page) { click(page, id); };
}

// Replaces the whole text of an edit box by keystrokes. With then_press at 0 the page stays up
// with the typed text in it, so that a following step for the same caption can press a key or a
// button on it. Everything is captured by copy because the action outlives the arguments.
page_action type_into(int id, const std::string& text, int then_press) {
  return [=](WizardPage& page) {
    auto* edit = qobject_cast<QLineEdit*>(page.control(id));
    QVERIFY(edit != nullptr);
    edit->setFocus();
    edit->selectAll();
    // Removes the selected text by itself, so that the box ends up empty even when there is
    // nothing to type after it.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromStdString(text));
    if (then_press != 0) click(page, then_press);
  };
}

// A key as the user presses it: to the control that has the focus.
page_action key(Qt::Key pressed) {
  return [pressed](WizardPage& page) {
    // Without a focused control the page itself gets the key, so the page's own handling of Enter
    // or Escape is what answers.
    QWidget* target = page.focusWidget() != nullptr ? page.focusWidget() : &page;
    QTest::keyClick(target, pressed);
  };
}

constexpr int FORWARD = IDC_FORWARD;

}  // namespace

class WizardTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> temp_;
  fs::path root_, source_, windows_, system_, programs_, home_, install_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
  fs::path saved_folder_;
  std::unique_ptr<SETUP_TYPE> setup_;
  // Built on *setup_, so it has to be destroyed before setup_. The tests read setup_ after the run
  // to see which install path the wizard stored and that the log is closed.
  std::unique_ptr<SetupWizard> wizard_;

  // Used from the front. A step leaves the queue when its page has come up and its condition
  // holds, so steps left after the run mean that the wizard ended too early.
  std::deque<step> script_;
  // The last view for each caption. When two steps act on the same page, the second view replaces
  // the first. A caption that is absent means that no step acted on that page, which the tests use
  // to show that a page never came up in the script.
  std::map<std::string, page_view> seen_;
  std::vector<shown_box> boxes_;
  std::deque<bool> box_answers_;  // Yes / No to the questions, in order
  std::vector<folder_dialog> folder_dialogs_;
  // An entry without a value stands for a dialog the user cancelled. An empty queue answers the
  // same way.
  std::deque<std::optional<std::string>> folder_answers_;
  std::string stuck_at_;

  fs::path log() const { return windows_ / "UnInstal" / "Star Chart.log"; }
  fs::path shortcut() const { return programs_ / "Star Chart" / "Star Chart.desktop"; }
  // Looks below install_, the example's default folder. Tests that install elsewhere check their
  // own paths instead, since this stays false for them.
  bool installed(const char* name) const { return fs::exists(install_ / name); }
  // Counts the example's three files: 3 after a full install, 1 when the setup stopped after
  // readme.txt. The uninstall script is not among them.
  int installed_count() const {
    return int(installed("readme.txt")) + int(installed("chart.txt")) + int(installed("data/stars.txt"));
  }

  // Adds a step at the end of the script. All steps must be queued before run, which does not
  // return until the wizard has ended.
  void then(const char* caption, page_action act, std::function<bool(WizardPage&)> ready = {}) {
    script_.push_back(step{caption, std::move(act), std::move(ready)});
  }

  // Next on Welcome and Install on the directory page.
  void to_install() {
    then(CAPTION_WELCOME, press(FORWARD));
    then(CAPTION_DIRECTORY, press(FORWARD));
  }
  // Continue on the shortcut page and Finish.
  void to_end() {
    then(CAPTION_SHORTCUT, press(FORWARD));
    then(CAPTION_COMPLETE, press(FORWARD));
  }

  page_view view_of(WizardPage& page) const {
    page_view view;
    // Goes through the whole range of ids, 1000 to 1017 in the templates checked below, and takes
    // those the page has. A control numbered outside the range would be missing from the view.
    for (int id = IDC_FORWARD; id <= IDC_ABORT; ++id)
      if (page.control(id) != nullptr) view.texts[id] = page.text(id);
    QWidget* cancel = page.control(IDC_CANCEL);
    // A Cancel that exists but is hidden counts as not shown, since the user cannot press it.
    view.cancel_shown = cancel != nullptr && cancel->isVisible();
    view.close_button = page.windowFlags().testFlag(Qt::WindowCloseButtonHint) ||
                        page.windowFlags().testFlag(Qt::WindowSystemMenuHint);
    view.modal = page.isModal();
    // qobject_cast of a null parent gives null, so a page without an owner reports false here and
    // an empty title below.
    view.owner_is_background = qobject_cast<BackgroundWindow*>(page.parentWidget()) != nullptr;
    view.owner_title = page.parentWidget() != nullptr ? page.parentWidget()->windowTitle() : QString();
    return view;
  }

  // Acts on the next page of the script once it is up.
  void look() {
    // After a failed check the pages are ended one by one, so that the
    // wizard comes to its end and the next test can run.
    if (QTest::currentTestFailed()) {
      // With the script emptied, no further step acts and cleanup does not add a second failure
      // about steps left over. This branch runs again at each timeout, so pages that come up after
      // the first ones were ended are ended too.
      script_.clear();
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* page = qobject_cast<WizardPage*>(window); page != nullptr && page->isVisible() && page->isModal())
          page->done(0);
      return;
    }
    // Nothing is left to do. The wizard may still be working towards its end, so this is no error
    // in itself; run limits how long it may last.
    if (script_.empty()) return;
    const step& next = script_.front();
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* page = qobject_cast<WizardPage*>(window);
      // Hidden pages are passed over as well as those with another caption, so a page that was
      // used before does not take the step meant for the one in front of the user.
      if (page == nullptr || !page->isVisible() || page->windowTitle().toStdString() != next.caption)
        continue;
      // The right page is up but not in the awaited state. Returning keeps the step in the queue,
      // and the next timeout asks again.
      if (next.ready && !next.ready(*page)) return;
      // A copy, because next refers into the queue and the element is gone after pop_front. The
      // view is recorded before the action, so it shows the page as the user found it and not as
      // the click left it. The page is not touched after the action, which may have closed it.
      step taken = next;
      script_.pop_front();
      seen_[taken.caption] = view_of(*page);
      taken.act(*page);
      return;
    }
  }

  // Runs the wizard on setup.ini with the script; the exit status.
  int run(const std::string& config = "setup.ini") {
    // The wizard runs its pages inside wizard_->run, so the script has to act from within that
    // event processing. This timer is what brings look into it. The same timer watches for a
    // script that makes no progress.
    QTimer driver;
    QElapsedTimer waited;
    waited.start();
    // The number of steps left when progress was last seen. A change restarts the clock, so the
    // limit of 10000 ms applies to the wait for one step, or for the wizard's end after the last,
    // and not to the whole run.
    std::size_t left = script_.size();
    connect(&driver, &QTimer::timeout, this, [&] {
      look();
      if (script_.size() != left) {
        left = script_.size();
        waited.restart();
      } else if (waited.elapsed() > 10000) {
        // Ends the whole test program and not just this test: the wizard is waiting for a user who
        // will not come, so run could not return to report an ordinary failure.
        qFatal("the script waits in vain for the page \"%s\"",
               script_.empty() ? "(the script has ended)" : script_.front().caption.c_str());
      }
    });
    // An interval of 0 lets the timer fire whenever events are processed, so a short-lived state
    // such as the first file on the install page can be caught.
    driver.start(0);
    int status = wizard_->run(config_request{config, config != "setup.ini", ""});
    // Stopped before the return because its handler refers to left and waited, which live in this
    // call.
    driver.stop();
    return status;
  }

  // The closing box of a setup that did not finish: in front of the
  // background, naming the log and the script that removes what stays.
  void expect_closing_box(const shown_box& box) {
    // A failed check returns from this helper and not from the test that called it, but the test
    // is marked as failed all the same. The text has to contain the full path of the log, and the
    // path of uninstal.sh directly followed by " removes it.".
    QVERIFY(box.kind == box_kind::information);
    QCOMPARE(box.caption, std::string(CAPTION_SETUP));
    QVERIFY(box.owned_by_background);
    QVERIFY2(box.text.find(log().string()) != std::string::npos, box.text.c_str());
    QVERIFY2(box.text.find((install_ / "uninstal.sh").string() + " removes it.") != std::string::npos,
             box.text.c_str());
  }

  // The question after a cancel or a fatal error once something was made.
  void expect_rollback_question(const shown_box& box) {
    QVERIFY(box.kind == box_kind::question);
    QCOMPARE(box.caption, std::string(CAPTION_SETUP));
    QCOMPARE(box.text, std::string(ROLLBACK_QUESTION));
  }

  // Gives copies in the order the boxes came up, so their number can be checked without counting
  // boxes of other kinds, such as the closing one.
  std::vector<shown_box> boxes_of(box_kind kind) const {
    std::vector<shown_box> found;
    for (const shown_box& box : boxes_)
      if (box.kind == kind) found.push_back(box);
    return found;
  }

 private slots:
  void init() {
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    root_ = temp_->path().toStdString();
    source_ = root_ / "source";
    windows_ = root_ / "windows";
    system_ = root_ / "system";
    programs_ = root_ / "programs";
    home_ = root_ / "home";
    // The default folder as the example gives it, "installed/Star Chart/", seen from the source
    // folder. It holds because the source folder is made the current one further down.
    install_ = source_ / "installed" / "Star Chart";
    // Tests work on a copy of the example, because some of them remove its files, make one larger
    // or append to its setup.ini.
    fs::copy(STAR_CHART_EXAMPLE, source_, fs::copy_options::recursive);
    for (const fs::path& folder : {windows_, system_, programs_, home_}) fs::create_directories(folder);
    env_.clear();
    // These variables lead the setup into the temporary folders for its log, its shortcuts and the
    // user's home, so that a run does not touch those of the person who runs the tests.
    env_.push_back(std::make_unique<ScopedEnv>("SETUP_WINDOWS_DIR", windows_.c_str()));
    env_.push_back(std::make_unique<ScopedEnv>("SETUP_SYSTEM_DIR", system_.c_str()));
    env_.push_back(std::make_unique<ScopedEnv>("SETUP_PROGRAMS_DIR", programs_.c_str()));
    env_.push_back(std::make_unique<ScopedEnv>("HOME", home_.c_str()));
    // The example has no uninstaller of its own: the toolset's stands in.
    write_file(root_ / "uninstal", "#!/bin/sh\n");
    env_.push_back(std::make_unique<ScopedEnv>("SETUP_UNINSTALLER", (root_ / "uninstal").c_str()));
    // Noted before the change, because cleanup has to leave the temporary folder before it can be
    // removed.
    saved_folder_ = fs::current_path();
    // run hands the wizard a bare "setup.ini" and the example's install folder is relative, so
    // both depend on the current folder. fatal_error also expects this folder in its message about
    // where the configuration was looked for.
    fs::current_path(source_);
    // The setup data and the wizard are made after the environment and the current folder are in
    // place, so whatever they look up at construction already finds the test's folders.
    setup_ = std::make_unique<SETUP_TYPE>();
    wizard_ = std::make_unique<SetupWizard>(*setup_);
    script_.clear();
    seen_.clear();
    boxes_.clear();
    box_answers_.clear();
    folder_dialogs_.clear();
    folder_answers_.clear();
    setup_gui::set_message_box_hook(
        [this](QWidget* owner, box_kind kind, const std::string& caption, const std::string& text) {
          // Counts the windows that are visible at this moment, the owner included. The hook
          // answers in place of a real box, so the box itself is not in the number: it is 0 when
          // the wizard has no window yet.
          int visible = 0;
          for (QWidget* window : QApplication::topLevelWidgets()) visible += window->isVisible() ? 1 : 0;
          // Everything about the owner is read now, since its pointer may be of no use once the
          // wizard goes on. The background is told from a page by comparing the pointer with the
          // wizard's own.
          shown_box box{owner != nullptr, qobject_cast<WizardPage*>(owner) != nullptr,
                        owner != nullptr && owner->isVisible(),
                        owner != nullptr ? owner->windowTitle() : QString(),
                        owner != nullptr && owner == wizard_->background(), kind, caption, text,
                        visible};
          boxes_.push_back(box);
          // Boxes that merely inform are recorded and dismissed. They take no entry from
          // box_answers_, so a queued Yes or No goes to the next real question.
          if (kind != box_kind::question) return true;
          // An unexpected question is answered No, so a stray Cancel does not end the setup, and
          // the warning puts its text into the test output.
          if (box_answers_.empty()) {
            qWarning("a question nobody answers: %s", text.c_str());
            return false;
          }
          bool answer = box_answers_.front();
          box_answers_.pop_front();
          return answer;
        });
    setup_gui::set_folder_dialog_hook(
        [this](QWidget* owner, const std::string& title, const std::string& start) {
          folder_dialogs_.push_back(folder_dialog{qobject_cast<WizardPage*>(owner) != nullptr, title, start});
          // Stays empty when no answer is queued, which the wizard sees as a cancelled dialog.
          std::optional<std::string> answer;
          if (!folder_answers_.empty()) {
            answer = folder_answers_.front();
            folder_answers_.pop_front();
          }
          return answer;
        });
  }

  void cleanup() {
    // Remembered before the script is cleared, so the next test starts with an empty one even
    // though a failed check leaves this function at once.
    const bool script_done = script_.empty();
    script_.clear();
    QVERIFY2(script_done, "the wizard ended before the script");
    // The order matters: the wizard goes before the setup data it was built on, and the hooks,
    // which refer to this object and to the wizard, are taken away after that.
    wizard_.reset();
    setup_.reset();
    setup_gui::set_message_box_hook({});
    setup_gui::set_folder_dialog_hook({});
    // The current folder lies inside the temporary one, so it is left before the temporary folder
    // is removed at the end.
    fs::current_path(saved_folder_);
    env_.clear();
    temp_.reset();
  }

  // ---- The window and the pages' texts --------------------------------------

  void background_window() {
    // Set at the end of the page's action. A QVERIFY that fails in there returns from the action
    // alone, and an action that never ran would fail nothing, so the test asks for this flag after
    // the run.
    bool checked = false;
    then(CAPTION_WELCOME, [this, &checked](WizardPage& page) {
      BackgroundWindow* background = wizard_->background();
      QVERIFY(background != nullptr);
      QCOMPARE(background->windowTitle(), QStringLiteral("setup"));
      QCOMPARE(background->title_line(), QStringLiteral("Star Chart Application Setup..."));
      // Maximized: the window manager gives it the screen's available area.
      QVERIFY(background->isMaximized());
      QVERIFY(background->frameGeometry().contains(QGuiApplication::primaryScreen()->availableGeometry()));
      QImage picture = background->grab().toImage();
      // The middle of the window lies away from both text lines, so it shows the plain background
      // colour.
      QCOMPARE(picture.pixel(picture.width() / 2, picture.height() / 2), QColor(0, 0, 50).rgb());
      // The title line in white inside the margin at the top left, the
      // credit line in grey at the bottom right.
      auto has = [&picture](QRect area, QRgb colour) {
        // The bounds are inclusive because QRect::bottom() and right() name the last row and
        // column inside: an area from 10 with height 30 ends at 39. One pixel of the exact colour
        // is enough, so smoothed letter edges do not disturb the search.
        for (int y = area.top(); y <= area.bottom(); ++y)
          for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixel(x, y) == colour) return true;
        return false;
      };
      QVERIFY(has(QRect(10, 10, 200, 30), qRgb(255, 255, 255)));
      QVERIFY(!has(QRect(0, 0, 10, 10), qRgb(255, 255, 255)));
      // The area ends 10 pixels short of the right and the lower edge: from width - 200, 190
      // columns reach to width - 11, and from height - 25, 15 rows reach to height - 11.
      QVERIFY(has(QRect(picture.width() - 200, picture.height() - 25, 190, 15), qRgb(128, 128, 128)));
      QCOMPARE(credit_line(), QStringLiteral("Setup Program by Tavon Toolset Team, toolset@tavon.invalid"));
      checked = true;
      click(page, IDC_CANCEL);
    });
    // The one question of this run is that of the Cancel click at the end of the action. Without
    // this Yes the Welcome page would stay and the run would end in the time limit.
    box_answers_ = {true};
    QCOMPARE(run(), int(SETUP_EXIT_CANCELLED));
    QVERIFY(checked);
  }

  // One row for each text: the page's caption, the control's id and the text expected in it.
  // page_texts puts the install folder, with its final separator, in place of %1. Each row costs a
  // whole run of the wizard.
  void page_texts_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");
    const QString install = QString::fromStdString((install_ / "").string());
    QTest::newRow("Welcome message")
        << CAPTION_WELCOME << int(IDC_MESSAGE)
        << "This program will setup and install the Star Chart application on your computer.  "
           "A chart of the night sky with the names of the brightest stars.  You may abort the "
           "setup by pressing the Cancel button at any time.\n\nPress the Next button below to "
           "continue...";
    QTest::newRow("Welcome button") << CAPTION_WELCOME << int(IDC_FORWARD) << "Next >>";
    QTest::newRow("Welcome Cancel") << CAPTION_WELCOME << int(IDC_CANCEL) << "Cancel";
    QTest::newRow("directory text") << CAPTION_DIRECTORY << int(IDC_DIRECTORY_TEXT) << DIRECTORY_TEXT;
    // The edit box shows the folder as the configuration has it, still relative. The install page
    // further down shows the full path of the same folder.
    QTest::newRow("directory folder") << CAPTION_DIRECTORY << int(IDC_INSTALL_PATH) << "installed/Star Chart/";
    QTest::newRow("directory button") << CAPTION_DIRECTORY << int(IDC_FORWARD) << "Install >>";
    QTest::newRow("directory Browse") << CAPTION_DIRECTORY << int(IDC_BROWSE_INSTALL) << "Browse...";
    QTest::newRow("install message")
        << CAPTION_INSTALL << int(IDC_MESSAGE)
        << "Installing the Star Chart application to %1.  Press the cancel button to abort the "
           "installation.";
    // The position counts the file in work as if it were done: with file 1 of 3 it shows 33%, a
    // third as a whole number, while the progress bar still stands at 0.
    QTest::newRow("install position") << CAPTION_INSTALL << int(IDC_POSITION) << "File 1 of 3 (33% Complete)";
    QTest::newRow("install destination") << CAPTION_INSTALL << int(IDC_DESTINATION) << "%1readme.txt";
    QTest::newRow("shortcut text") << CAPTION_SHORTCUT << int(IDC_SHORTCUT_TEXT) << SHORTCUT_TEXT;
    QTest::newRow("shortcut folder") << CAPTION_SHORTCUT << int(IDC_SHORTCUT_FOLDER) << "Star Chart";
    QTest::newRow("shortcut button") << CAPTION_SHORTCUT << int(IDC_FORWARD) << "Continue >>";
    QTest::newRow("shortcut Skip") << CAPTION_SHORTCUT << int(IDC_SKIP_SHORTCUT) << "Skip";
    QTest::newRow("Complete message")
        << CAPTION_COMPLETE << int(IDC_MESSAGE)
        << "The Star Chart application has been installed.  If have problems or questions about "
           "the program:\n\n     E-Mail: starchart@example.org\n     Web Site: none\n\nPress the "
           "Finish button below to exit setup...";
    QTest::newRow("Complete button") << CAPTION_COMPLETE << int(IDC_FORWARD) << "Finish";
  }

  // Each page as the script found it on a whole run; every page is in front
  // of the background window, which takes no input meanwhile, and has no
  // close button.
  void page_texts() {
    QFETCH(QString, caption);
    QFETCH(int, id);
    QFETCH(QString, expected);
    expected.replace(QStringLiteral("%1"), QString::fromStdString((install_ / "").string()));
    to_install();
    // The install page on its first file, before that file is installed.
    then(CAPTION_INSTALL, [](WizardPage&) {},
         [](WizardPage& page) { return page.text(IDC_POSITION).startsWith(QLatin1String("File 1")); });
    to_end();
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    // at() throws if the script never met this page, so a misspelt caption in a row cannot pass
    // unnoticed.
    const page_view& view = seen_.at(caption.toStdString());
    QCOMPARE(view.texts.at(id), expected);
    QVERIFY(!view.close_button);
    QVERIFY(view.modal);
    QVERIFY(view.owner_is_background);
    // Cancel is expected on the Welcome, directory and install pages. From the shortcut page on
    // the files are in place and the user can no longer call the setup off.
    QCOMPARE(view.cancel_shown, caption != QLatin1String(CAPTION_COMPLETE) &&
                                    caption != QLatin1String(CAPTION_SHORTCUT));
  }

  // ---- Whole runs --------------------------------------------------------------

  void whole_run_installs_everything() {
    to_install();
    then(CAPTION_SHORTCUT, press(FORWARD));
    then(CAPTION_COMPLETE, press(FORWARD));
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    QCOMPARE(installed_count(), 3);
    QCOMPARE(read_file(install_ / "data" / "stars.txt"), read_file(source_ / "data" / "stars.txt"));
    QVERIFY(fs::exists(install_ / "uninstal.sh"));
    QVERIFY(fs::exists(shortcut()));
    const std::string logged = read_file(log());
    QVERIFY(logged.find("MkFile=" + (install_ / "chart.txt").string()) != std::string::npos);
    QVERIFY(logged.find("MkFile=" + shortcut().string()) != std::string::npos);
    QVERIFY(!setup_->log.is_open());
    QVERIFY(boxes_.empty());
  }

  void progress_bar_steps_once_per_file() {
    std::vector<int> values;
    int maximum = -1;
    to_install();
    // Three steps wait for the same caption and differ in their condition alone. They are taken in
    // order, so values gets one entry per file, read while that file is the one shown.
    for (const char* position : {"File 1 of 3", "File 2 of 3", "File 3 of 3"}) {
      then(
          CAPTION_INSTALL,
          [&values, &maximum](WizardPage& page) {
            // Controls carry their id as object name. 1007 is the progress bar of the install
            // page.
            auto* bar = page.findChild<QProgressBar*>(QStringLiteral("1007"));
            QVERIFY(bar != nullptr);
            values.push_back(bar->value());
            maximum = bar->maximum();
          },
          [position](WizardPage& page) { return page.text(IDC_POSITION).startsWith(QLatin1String(position)); });
    }
    to_end();
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    // The number of bar steps per file is left open here; it must just be the same for all three.
    // With a maximum of 3000 the values have to be 0, 1000 and 2000.
    QVERIFY(maximum > 0 && maximum % 3 == 0);
    const int per_file = maximum / 3;
    // Each file shown starts where the ones before it end.
    QCOMPARE(values, (std::vector<int>{0, per_file, 2 * per_file}));
  }

  // A copy slowed down to a piece at a time keeps the page answering: the
  // bar moves within the file, Cancel is asked about at once, and Yes
  // stops that file's copy, which leaves nothing and is not logged.
  void slow_copy_answers_events_and_cancel_stops_the_file() {
    const std::size_t pieces = 4;
    write_file(source_ / "data" / "stars.txt", std::string(pieces * COPY_PIECE_SIZE - 10, '*'));
    static int copied_pieces;
    copied_pieces = 0;
    posix_call_table table = posix_calls;
    table.ficlone = [](int, int) {
      errno = EOPNOTSUPP;
      return -1;
    };
    table.copy_file_range = [](int in, off_t* in_at, int out, off_t* out_at, std::size_t count,
                               unsigned flags) {
      QThread::msleep(100);
      const ssize_t copied =
          original_posix_calls().copy_file_range(in, in_at, out, out_at, count, flags);
      // Only the large file fills whole pieces.
      if (copied == static_cast<ssize_t>(COPY_PIECE_SIZE)) ++copied_pieces;
      return copied;
    };
    set_posix_calls(table);
    int pieces_at_cancel = -1;
    int bar_at_cancel = -1;
    to_install();
    then(
        CAPTION_INSTALL,
        [&](WizardPage& page) {
          pieces_at_cancel = copied_pieces;
          bar_at_cancel = page.findChild<QProgressBar*>(QStringLiteral("1007"))->value();
          click(page, IDC_CANCEL);
        },
        [](WizardPage& p) {
          return p.text(IDC_POSITION).startsWith(QLatin1String("File 3")) && copied_pieces >= 1;
        });
    box_answers_ = {true, false};  // cancel, and keep what was installed
    const int status = run();
    restore_posix_calls();
    QCOMPARE(status, int(SETUP_EXIT_CANCELLED));
    QCOMPARE(boxes_of(box_kind::question).size(), std::size_t(2));
    QVERIFY2(pieces_at_cancel >= 1 && pieces_at_cancel < int(pieces),
             qPrintable(QStringLiteral("Cancel pressed after %1 pieces").arg(pieces_at_cancel)));
    QVERIFY2(bar_at_cancel > 2 * 1000 && bar_at_cancel < 3 * 1000,
             qPrintable(QStringLiteral("the bar stood at %1").arg(bar_at_cancel)));
    QVERIFY2(copied_pieces < int(pieces), "the file was copied to its end");
    QVERIFY(!installed("data/stars.txt"));
    QCOMPARE(installed_count(), 2);
    QVERIFY(read_file(log()).find("stars.txt") == std::string::npos);
    for (const auto& entry : fs::directory_iterator(install_ / "data"))
      QFAIL(qPrintable(QString::fromStdString("left in data/: " + entry.path().string())));
  }

  void typed_install_folder() {
    const fs::path elsewhere = root_ / "Programs Here" / "Chart";
    then(CAPTION_WELCOME, press(FORWARD));
    then(CAPTION_DIRECTORY, type_into(IDC_INSTALL_PATH, elsewhere.string(), FORWARD));
    to_end();
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    QVERIFY(fs::exists(elsewhere / "data" / "stars.txt"));
    QVERIFY(!fs::exists(install_));
    QCOMPARE(std::string(setup_->config.get_install_path()), (elsewhere / "").string());
  }

  void enter_presses_the_default_button() {
    const fs::path elsewhere = root_ / "typed";
    then(CAPTION_WELCOME, key(Qt::Key_Return));
    // Enter in the edit box presses Install >>.
    then(CAPTION_DIRECTORY, type_into(IDC_INSTALL_PATH, elsewhere.string(), 0));
    // A second step on the same page: the text was typed without pressing a button, so this key
    // alone has to start the install.
    then(CAPTION_DIRECTORY, key(Qt::Key_Return));
    // Key_Enter is the key of the number pad and Key_Return the main one. Both have to press the
    // default button.
    then(CAPTION_SHORTCUT, key(Qt::Key_Enter));
    then(CAPTION_COMPLETE, key(Qt::Key_Return));
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    QVERIFY(fs::exists(elsewhere / "readme.txt"));
    QVERIFY(fs::exists(shortcut()));
    QVERIFY(boxes_.empty());
  }

  // The folder boxes have the keyboard when their page shows, their text
  // selected: what the user types replaces the folder.
  void typing_replaces_the_folder_shown() {
    const fs::path elsewhere = root_ / "typed";
    auto type_over = [](const std::string& text) {
      return [text](WizardPage& page) {
        QVERIFY(page.focusWidget() != nullptr);
        QTest::keyClicks(page.focusWidget(), QString::fromStdString(text));
        QTest::keyClick(page.focusWidget(), Qt::Key_Return);
      };
    };
    then(CAPTION_WELCOME, key(Qt::Key_Return));
    then(CAPTION_DIRECTORY, type_over(elsewhere.string()));
    then(CAPTION_SHORTCUT, type_over("Tools"));
    then(CAPTION_COMPLETE, key(Qt::Key_Return));
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    QCOMPARE(std::string(setup_->config.get_install_path()), (elsewhere / "").string());
    QVERIFY(fs::exists(elsewhere / "readme.txt"));
    QVERIFY(fs::exists(programs_ / "Tools" / "Star Chart.desktop"));
  }

  void tab_moves_between_the_controls() {
    std::vector<QString> focused;
    then(CAPTION_WELCOME, press(FORWARD));
    then(CAPTION_DIRECTORY, [&focused](WizardPage& page) {
      // The window is made active and the starting control set by hand, so the order recorded does
      // not depend on where the focus was when the page came up.
      page.activateWindow();
      page.control(IDC_FORWARD)->setFocus();
      for (int i = 0; i < 4; ++i) {
        // Recorded before the Tab key is sent, so the list begins with the starting button, and
        // four passes name four controls.
        focused.push_back(page.focusWidget()->objectName());
        QTest::keyClick(page.focusWidget(), Qt::Key_Tab);
      }
      click(page, IDC_CANCEL);
    });
    box_answers_ = {true};
    QCOMPARE(run(), int(SETUP_EXIT_CANCELLED));
    // The template's order: Install >>, Cancel, Browse..., the edit box.
    QCOMPARE(focused, (std::vector<QString>{"1000", "1001", "1002", "1006"}));
  }

  // ---- Cancel and Escape -------------------------------------------------------

  void cancel_answered_no_keeps_the_page() {
    then(CAPTION_WELCOME, press(IDC_CANCEL));
    // The same page, still up: Next goes on.
    then(CAPTION_WELCOME, press(FORWARD));
    then(CAPTION_DIRECTORY, press(FORWARD));
    to_end();
    // One No for the one question. The page must still be up afterwards, or the second Welcome
    // step would wait in vain.
    box_answers_ = {false};
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    QCOMPARE(boxes_.size(), std::size_t(1));
    QCOMPARE(boxes_[0].caption, std::string("Cancel Setup"));
    QCOMPARE(boxes_[0].text, std::string("Do you really wish to cancel the Setup process?"));
    QVERIFY(boxes_[0].kind == box_kind::question);
    QVERIFY(boxes_[0].owner_is_page);
    QCOMPARE(boxes_[0].owner_title, QStringLiteral("Setup - Welcome"));
    QCOMPARE(installed_count(), 3);
  }

  // Six rows: three pages, each left by a click on Cancel and by Escape. On the install page
  // Cancel comes at the second file, so one file is installed, and the log and uninstall script
  // stay behind.
  void cancel_answered_yes_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("escape");  // Escape in place of a click on Cancel
    QTest::addColumn<int>("files");    // installed afterwards
    QTest::addColumn<bool>("logged");  // the log and the uninstall script stay
    for (bool escape : {false, true}) {
      const char* how = escape ? " by Escape" : "";
      QTest::newRow(qPrintable(QStringLiteral("Welcome%1").arg(how))) << CAPTION_WELCOME << escape << 0 << false;
      QTest::newRow(qPrintable(QStringLiteral("directory%1").arg(how))) << CAPTION_DIRECTORY << escape << 0 << false;
      QTest::newRow(qPrintable(QStringLiteral("install%1").arg(how))) << CAPTION_INSTALL << escape << 1 << true;
    }
  }

  // Yes ends the setup at once: on the install page before the file of the
  // pass on which Cancel was pressed. Nothing of the later pages happens.
  void cancel_answered_yes() {
    QFETCH(QString, page);
    QFETCH(bool, escape);
    QFETCH(int, files);
    QFETCH(bool, logged);
    const std::string caption = page.toStdString();
    const page_action cancel = escape ? key(Qt::Key_Escape) : press(IDC_CANCEL);
    const fs::path edited = root_ / "edited";
    if (caption == CAPTION_WELCOME) then(CAPTION_WELCOME, cancel);
    if (caption == CAPTION_DIRECTORY) {
      then(CAPTION_WELCOME, press(FORWARD));
      then(CAPTION_DIRECTORY, type_into(IDC_INSTALL_PATH, edited.string(), 0));
      then(CAPTION_DIRECTORY, cancel);
    }
    if (caption == CAPTION_INSTALL) {
      to_install();
      then(CAPTION_INSTALL, cancel, [](WizardPage& p) { return p.text(IDC_POSITION).startsWith(QLatin1String("File 2")); });
    }
    box_answers_ = {true, false};  // cancel, and keep what was installed
    QCOMPARE(run(), int(SETUP_EXIT_CANCELLED));
    QCOMPARE(boxes_of(box_kind::question).size(), std::size_t(logged ? 2 : 1));
    // Once the install has begun, the closing box says what stays.
    QCOMPARE(boxes_.size(), std::size_t(logged ? 3 : 1));
    if (logged) expect_rollback_question(boxes_[1]);
    if (logged) expect_closing_box(boxes_[2]);
    QCOMPARE(installed_count(), files);
    if (files == 1) QVERIFY(installed("readme.txt"));
    QCOMPARE(fs::exists(log()), logged);
    QCOMPARE(fs::exists(install_ / "uninstal.sh"), logged);
    QVERIFY(!fs::exists(edited));
    QVERIFY(!fs::exists(programs_ / "Star Chart"));
    QVERIFY(seen_.count(CAPTION_SHORTCUT) == 0 && seen_.count(CAPTION_COMPLETE) == 0);
    QVERIFY(!setup_->log.is_open());
    // The directory page stored what it showed, whatever ended it.
    if (caption == CAPTION_DIRECTORY)
      QCOMPARE(std::string(setup_->config.get_install_path()), (edited / "").string());
  }

  void escape_without_cancel_does_nothing_data() {
    QTest::addColumn<QString>("page");
    QTest::newRow("shortcut") << CAPTION_SHORTCUT;
    QTest::newRow("Complete") << CAPTION_COMPLETE;
    QTest::newRow("overwrite") << CAPTION_OVERWRITE;
  }

  // Where a page has no Cancel, Escape asks nothing and the page stays.
  void escape_without_cancel_does_nothing() {
    QFETCH(QString, page);
    const std::string caption = page.toStdString();
    // An older chart.txt in the install folder is what brings up the overwrite page. The rows
    // share this whole script and differ in the page whose visit is checked at the end.
    write_file(install_ / "chart.txt", "an older chart\n");
    to_install();
    // Each Escape is followed by a step for the same caption. If Escape closed the page, the
    // second step would wait in vain and end the run in the time limit; if it asked something,
    // boxes_ would not be empty.
    then(CAPTION_OVERWRITE, key(Qt::Key_Escape));
    then(CAPTION_OVERWRITE, press(IDC_SKIP_FILE));
    then(CAPTION_SHORTCUT, key(Qt::Key_Escape));
    then(CAPTION_SHORTCUT, press(FORWARD));
    then(CAPTION_COMPLETE, key(Qt::Key_Escape));
    then(CAPTION_COMPLETE, press(FORWARD));
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    QVERIFY(boxes_.empty());
    QVERIFY(seen_.count(caption) == 1);
    QVERIFY(fs::exists(shortcut()));
  }

  // ---- Browsing ----------------------------------------------------------------

  void browse_install_folder_data() {
    QTest::addColumn<QString>("chosen");  // below the test's folder; empty: cancelled
    QTest::addColumn<QString>("base");    // the configured base path
    QTest::addColumn<QString>("expected");  // in the edit box afterwards, below the test's folder
    QTest::newRow("chosen") << "picked" << "" << "picked/";
    QTest::newRow("chosen, with a base path") << "picked" << "Star Chart" << "picked/Star Chart/";
    QTest::newRow("cancelled") << "" << "" << "";
  }

  void browse_install_folder() {
    QFETCH(QString, chosen);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    if (!base.isEmpty()) {
      // Appended to the copied setup.ini before the run reads it. The base path is put below
      // whatever folder the user picks: "picked" with "Star Chart" becomes "picked/Star Chart/".
      std::ofstream(source_ / "setup.ini", std::ios::app) << "basepath = " << base.toStdString() << "\n";
    }
    QString shown;
    then(CAPTION_WELCOME, press(FORWARD));
    then(CAPTION_DIRECTORY, [&shown](WizardPage& page) {
      // The hook answers within the click, so the text read on the next line already shows the
      // chosen folder, or the old one after a cancelled dialog.
      click(page, IDC_BROWSE_INSTALL);
      shown = page.text(IDC_INSTALL_PATH);
      click(page, FORWARD);
    });
    to_end();
    if (!chosen.isEmpty()) folder_answers_ = {(root_ / chosen.toStdString()).string()};
    else folder_answers_ = {std::nullopt};
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    QCOMPARE(folder_dialogs_.size(), std::size_t(1));
    QCOMPARE(folder_dialogs_[0].title, std::string("Choose Install Path"));
    QVERIFY(folder_dialogs_[0].owner_is_page);
    // After a cancelled dialog the box keeps its relative text while the files go to install_, the
    // same folder written in full. So the text and the place are checked apart.
    const fs::path folder = expected.isEmpty() ? install_ / "" : root_ / expected.toStdString();
    QCOMPARE(shown.toStdString(), expected.isEmpty() ? std::string("installed/Star Chart/") : folder.string());
    QVERIFY(fs::exists(folder / "chart.txt"));
  }

  // Started from a package, the setup runs in the package's folder: Browse...
  // opens in the nearest existing part of the folder shown, taken in the
  // folder the package was started in, and a folder typed relative is
  // installed there; a folder in the package's folder is refused.
  void browse_and_type_from_a_package_data() {
    QTest::addColumn<QString>("typed");  // in the edit box before Install >>; @ is the package's folder
    QTest::addColumn<QString>("installed");  // below the start folder; empty: refused
    QTest::newRow("the configured folder") << "" << "installed/Star Chart";
    QTest::newRow("typed relative") << "Typed/Chart" << "Typed/Chart";
    QTest::newRow("inside the package's folder") << "@/inside" << "";
  }

  void browse_and_type_from_a_package() {
    QFETCH(QString, typed);
    QFETCH(QString, installed);
    typed.replace(QLatin1String("@"), QString::fromStdString(source_.string()));
    const fs::path start = root_ / "start";
    fs::create_directories(start / "installed");
    env_.push_back(std::make_unique<ScopedEnv>("SETUP_START_DIR", start.c_str()));
    env_.push_back(std::make_unique<ScopedEnv>("SETUP_PACKAGE_TEMP_DIR", source_.c_str()));
    then(CAPTION_WELCOME, press(FORWARD));
    then(CAPTION_DIRECTORY, [typed](WizardPage& page) {
      click(page, IDC_BROWSE_INSTALL);
      if (!typed.isEmpty()) page.set_text(IDC_INSTALL_PATH, typed);
      click(page, FORWARD);
    });
    if (installed.isEmpty()) {
      QCOMPARE(run(), int(SETUP_EXIT_FAILED));
      QCOMPARE(boxes_.size(), std::size_t(1));
      QVERIFY(boxes_[0].text.find("lies inside the package's temporary folder") != std::string::npos);
      QVERIFY(!fs::exists(source_ / "inside"));
      QVERIFY(!fs::exists(windows_ / "UnInstal"));
    } else {
      to_end();
      QCOMPARE(run(), int(SETUP_EXIT_DONE));
      QVERIFY(fs::exists(start / installed.toStdString() / "chart.txt"));
    }
    QCOMPARE(folder_dialogs_.size(), std::size_t(1));
    QCOMPARE(folder_dialogs_[0].start, (start / "installed").string());
  }

  void browse_shortcut_folder_data() {
    QTest::addColumn<int>("answer");      // 0 chosen below, 1 the Programs folder, 2 outside, 3 cancelled
    QTest::addColumn<QString>("shown");   // in the edit box afterwards
    QTest::addColumn<QString>("link");    // below the Programs folder
    QTest::newRow("a folder below") << 0 << "Tools/Charts" << "Tools/Charts/Star Chart.desktop";
    QTest::newRow("the Programs folder itself") << 1 << "" << "Star Chart.desktop";
    QTest::newRow("a folder outside") << 2 << "Star Chart" << "Star Chart/Star Chart.desktop";
    QTest::newRow("cancelled") << 3 << "Star Chart" << "Star Chart/Star Chart.desktop";
  }

  void browse_shortcut_folder() {
    QFETCH(int, answer);
    QFETCH(QString, shown);
    QFETCH(QString, link);
    fs::create_directories(programs_ / "Tools" / "Charts");
    // Indexed by the answer column, so the order here must match the numbers in the rows. The last
    // entry has no value and stands for a cancelled dialog.
    const std::vector<std::optional<std::string>> answers = {
        (programs_ / "Tools" / "Charts").string(), programs_.string(), (root_ / "elsewhere").string(),
        std::nullopt};
    folder_answers_ = {answers[answer]};
    QString in_box;
    to_install();
    then(CAPTION_SHORTCUT, [&in_box](WizardPage& page) {
      click(page, IDC_BROWSE_SHORTCUT);
      in_box = page.text(IDC_SHORTCUT_FOLDER);
      click(page, FORWARD);
    });
    then(CAPTION_COMPLETE, press(FORWARD));
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    QCOMPARE(folder_dialogs_.size(), std::size_t(1));
    QCOMPARE(folder_dialogs_[0].title, std::string("Select Shortcut Folder"));
    QCOMPARE(folder_dialogs_[0].start, (programs_ / "").string());
    // A folder inside Programs is shown relative to it: "Tools/Charts" for the one below, nothing
    // for Programs itself. A refused or cancelled choice leaves "Star Chart" as it was.
    QCOMPARE(in_box, shown);
    QVERIFY(fs::exists(programs_ / link.toStdString()));
    // A folder outside is refused with a word why, in front of the page.
    if (answer != 2) {
      QVERIFY(boxes_.empty());
    } else {
      QCOMPARE(boxes_.size(), std::size_t(1));
      QVERIFY(boxes_[0].kind == box_kind::warning);
      QCOMPARE(boxes_[0].caption, std::string(CAPTION_SETUP_WARNING));
      QCOMPARE(boxes_[0].text, SHORTCUT_OUTSIDE_PROGRAMS + (programs_ / "").string() + ".");
      QVERIFY(boxes_[0].owner_is_page && boxes_[0].owner_visible);
    }
  }

  // ---- The overwrite question and Skip -------------------------------------------

  void overwrite_page_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("chart");   // chart.txt afterwards
    QTest::addColumn<bool>("complete");   // the wizard went on to the end
    QTest::addColumn<bool>("by_enter");   // pressed by Enter while it has the keyboard
    QTest::newRow("Skip") << int(IDC_SKIP_FILE) << "an older chart\n" << true << false;
    QTest::newRow("Overwrite") << int(IDC_OVERWRITE) << "" << true << false;
    QTest::newRow("Abort Setup") << int(IDC_ABORT) << "an older chart\n" << false << false;
    // Enter presses the button that has the keyboard, not always Skip.
    QTest::newRow("Overwrite by Enter") << int(IDC_OVERWRITE) << "" << true << true;
    QTest::newRow("Abort Setup by Enter") << int(IDC_ABORT) << "an older chart\n" << false << true;
  }

  void overwrite_page() {
    QFETCH(int, button);
    QFETCH(QString, chart);
    QFETCH(bool, complete);
    QFETCH(bool, by_enter);
    write_file(install_ / "chart.txt", "an older chart\n");
    to_install();
    if (by_enter) {
      then(CAPTION_OVERWRITE, [button](WizardPage& page) {
        page.activateWindow();
        page.control(button)->setFocus();
        QTest::keyClick(page.control(button), Qt::Key_Return);
      });
    } else {
      then(CAPTION_OVERWRITE, press(button));
    }
    if (complete) to_end();
    box_answers_ = {false};  // after Abort Setup: keep what was installed
    QCOMPARE(run(), int(complete ? SETUP_EXIT_DONE : SETUP_EXIT_CANCELLED));
    const page_view& view = seen_.at(CAPTION_OVERWRITE);
    QCOMPARE(view.texts.at(IDC_OVERWRITTEN_FILE).toStdString(), (install_ / "chart.txt").string());
    QCOMPARE(view.texts.at(IDC_SKIP_FILE), QStringLiteral("Skip"));
    QCOMPARE(view.texts.at(IDC_OVERWRITE), QStringLiteral("Overwrite"));
    QCOMPARE(view.texts.at(IDC_ABORT), QStringLiteral("Abort Setup"));
    // In front of the install page, which takes no input meanwhile.
    QCOMPARE(view.owner_title, QStringLiteral("Setup - Installing"));
    QVERIFY(view.modal && !view.close_button);
    const std::string expected_chart = chart.isEmpty() ? read_file(source_ / "chart.txt") : chart.toStdString();
    QCOMPARE(read_file(install_ / "chart.txt"), expected_chart);
    QCOMPARE(installed("data/stars.txt"), complete);
    QCOMPARE(seen_.count(CAPTION_COMPLETE) == 1, complete);
    // A skipped file has no log line; an overwritten one has.
    const bool logged_chart = read_file(log()).find("MkFile=" + (install_ / "chart.txt").string()) != std::string::npos;
    QCOMPARE(logged_chart, button == IDC_OVERWRITE);
    QCOMPARE(boxes_.size(), std::size_t(complete ? 0 : 2));
    if (!complete) expect_rollback_question(boxes_[0]);
    if (!complete) expect_closing_box(boxes_[1]);
  }

  void skip_makes_no_shortcut() {
    to_install();
    then(CAPTION_SHORTCUT, press(IDC_SKIP_SHORTCUT));
    then(CAPTION_COMPLETE, press(FORWARD));
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    QVERIFY(!fs::exists(programs_ / "Star Chart"));
    QVERIFY(read_file(log()).find(programs_.string()) == std::string::npos);
    QVERIFY(!setup_->log.is_open());
    QCOMPARE(installed_count(), 3);
  }

  // ---- Fatal errors and warnings ---------------------------------------------------

  void rollback_leaves_the_folders_as_before_data() {
    QTest::addColumn<bool>("cancel");  // Cancel after the first file; else a file that cannot be read
    QTest::addColumn<int>("status");
    QTest::newRow("cancel after the first file") << true << int(SETUP_EXIT_CANCELLED);
    QTest::newRow("a file that cannot be read") << false << int(SETUP_EXIT_FAILED);
  }

  // Yes to the removal question takes back what the setup made.
  void rollback_leaves_the_folders_as_before() {
    QFETCH(bool, cancel);
    QFETCH(int, status);
    if (!cancel) {
      // A link that points nowhere cannot be read, not even by root.
      fs::remove(source_ / "chart.txt");
      fs::create_symlink(root_ / "nowhere", source_ / "chart.txt");
    }
    const folder_tree before = tree_of(root_);
    to_install();
    if (cancel)
      then(CAPTION_INSTALL, press(IDC_CANCEL),
           [](WizardPage& p) { return p.text(IDC_POSITION).startsWith(QLatin1String("File 2")); });
    box_answers_ = cancel ? std::deque<bool>{true, true} : std::deque<bool>{true};
    QCOMPARE(run(), status);
    const std::vector<shown_box> questions = boxes_of(box_kind::question);
    QVERIFY(!questions.empty());
    expect_rollback_question(questions.back());
    QVERIFY2(boxes_.back().text.find("What it installed has been removed.") != std::string::npos,
             boxes_.back().text.c_str());
    QVERIFY(tree_of(root_) == before);
  }

  void fatal_error_data() {
    QTest::addColumn<int>("spoil");       // 0 no setup.ini, 1 a file missing, 2 the shortcut folder a file
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("owner");   // the window the box is in front of; empty: none
    QTest::newRow("setup.ini missing")
        << 0 << "Error loading setup config file 'SETUP.INI'!" << "Failed to open file!" << "";
    QTest::newRow("a file that cannot be copied")
        << 1 << "Error installing file 'chart.txt'!" << "Error copying file to destination directory!"
        << CAPTION_INSTALL;
    QTest::newRow("a shortcut folder that cannot be made")
        << 2 << "Error creating application Shortcuts!" << "Error attempting to create directory!"
        << "setup";
  }

  void fatal_error() {
    QFETCH(int, spoil);
    QFETCH(QString, detail);
    QFETCH(QString, message);
    QFETCH(QString, owner);
    if (spoil == 0) fs::remove(source_ / "setup.ini");
    if (spoil == 1) fs::remove(source_ / "chart.txt");
    if (spoil == 2) write_file(programs_ / "Star Chart", "");
    if (spoil > 0) to_install();
    if (spoil == 2) then(CAPTION_SHORTCUT, press(FORWARD));
    box_answers_ = {false};  // keep what was installed
    QCOMPARE(run(), int(SETUP_EXIT_FAILED));
    QCOMPARE(boxes_.size(), std::size_t(spoil == 0 ? 1 : 3));
    if (spoil > 0) expect_rollback_question(boxes_[1]);
    if (spoil > 0) expect_closing_box(boxes_[2]);
    const shown_box& box = boxes_[0];
    QVERIFY(box.kind == box_kind::error);
    QCOMPARE(box.caption, std::string("Setup Error"));
    const std::string email = spoil == 0 ? "none" : "starchart@example.org";
    // Without a configuration the message names the folders looked in.
    if (spoil == 0) message += QString::fromStdString("  Looked for setup.ini (in any case) in " + (source_ / "").string() + ".");
    // The others name the file or folder and the system's reason.
    if (spoil == 1) message += QString::fromStdString("  " + (source_ / "chart.txt").string() + ": No such file or directory");
    if (spoil == 2) message += QString::fromStdString("  " + (programs_ / "Star Chart").string() + ": File exists");
    QCOMPARE(box.text, detail.toStdString() + "\n     Reported Error: " + message.toStdString() +
                           "\n\nThe setup program has been halted by an error.  For assistance you "
                           "may contact:\n          " + email + "\n\nAborting Setup...");
    if (owner.isEmpty()) {
      QVERIFY(!box.owned);
      QCOMPARE(box.visible_windows, 0);
      QCOMPARE(wizard_->background(), static_cast<BackgroundWindow*>(nullptr));
    } else {
      QVERIFY(box.owned);
      QCOMPARE(box.owner_title, owner);
      QVERIFY(box.owner_visible);
    }
    QVERIFY(seen_.count(CAPTION_COMPLETE) == 0);
    QVERIFY(!setup_->log.is_open());
    if (spoil == 1) {
      QVERIFY(installed("readme.txt"));
      QVERIFY(!installed("data/stars.txt"));
    }
  }

  void no_programs_folder_warns_and_goes_on() {
    // These guards remove, for this test, what init had set. They end with the function, before
    // cleanup clears env_, so the order of putting back is right.
    ScopedEnv no_programs("SETUP_PROGRAMS_DIR", nullptr);
    ScopedEnv no_home("HOME", nullptr);
    ScopedEnv no_data("XDG_DATA_HOME", nullptr);
    to_install();
    // The script goes from the directory page straight to the last one: with no place for a
    // shortcut that page is left out, and a box on the background says so.
    then(CAPTION_COMPLETE, press(FORWARD));
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    QCOMPARE(boxes_.size(), std::size_t(1));
    QVERIFY(boxes_[0].kind == box_kind::warning);
    QCOMPARE(boxes_[0].caption, std::string("Setup Warning"));
    QCOMPARE(boxes_[0].text, std::string(NO_PROGRAMS_FOLDER_WARNING));
    QVERIFY(boxes_[0].owned_by_background);
    QVERIFY(seen_.count(CAPTION_SHORTCUT) == 0);
    QCOMPARE(installed_count(), 3);
  }

  void no_setup_log_warns_once_and_completes() {
    const fs::path logs = windows_ / "UnInstal";
    write_file(logs / "Star Chart.log", "old");
    // Takes 26 names in all: "Star Chart.log" and the 25 with a letter from a to y. The test
    // expects the setup to give up then and go on without a log.
    for (char letter = 'a'; letter <= 'y'; ++letter)
      write_file(logs / (std::string("Star Chart") + letter + ".log"), "old");
    to_install();
    to_end();
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    QCOMPARE(boxes_.size(), std::size_t(1));
    QVERIFY(boxes_[0].kind == box_kind::warning);
    QCOMPARE(boxes_[0].caption, std::string("Setup Warning"));
    QCOMPARE(boxes_[0].text, std::string(NO_SETUP_LOG_WARNING));
    QCOMPARE(installed_count(), 3);
    // Without a log there is no uninstall script either, while the files and the shortcut are made
    // as usual.
    QVERIFY(!installed("uninstal.sh"));
    QVERIFY(fs::exists(shortcut()));
    QVERIFY(seen_.count(CAPTION_COMPLETE) == 1);
  }

  // ---- Layout in the desktop's font ---------------------------------------------

  void pages_show_their_whole_texts_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    for (int points : {8, 10, 13}) {
      QTest::addRow("DejaVu Sans %d", points) << "DejaVu Sans" << points;
      QTest::addRow("DejaVu Serif %d", points) << "DejaVu Serif" << points;
    }
  }

  // Every page with long texts in its placeholders, as a deep install
  // folder gives them: no label cut at its bottom or its right (a path of
  // one line is shortened in the middle instead), no control over another,
  // and everything inside the page.
  void pages_show_their_whole_texts() {
    QFETCH(QString, family);
    QFETCH(int, points);
    const QString deep = QStringLiteral("/home/someone/a rather long folder name/Applications/Star Chart/");
    const QString message = QStringLiteral(
        "Installing the Star Chart application to %1.  Press the cancel button to abort the installation.").arg(deep);
    // Puts the application's font back when the function is left, also by a failed check halfway,
    // since the later tests build pages of their own.
    struct font_guard {
      QFont desktop = QApplication::font();
      ~font_guard() { QApplication::setFont(desktop); }
    } restore;
    // Set before the pages are built, because the templates turn their dialog units into pixels by
    // the font.
    QApplication::setFont(QFont(family, points));
    for (int id : {int(IDD_MESSAGE_PAGE), int(IDD_DIRECTORY_PAGE), int(IDD_INSTALL_PAGE),
                   int(IDD_SHORTCUT_PAGE), int(IDD_OVERWRITE_PAGE)}) {
      // Built straight from its template with no owner and no wizard, so the script and run play
      // no part here.
      WizardPage page(page_template(id), nullptr);
      if (id == IDD_MESSAGE_PAGE) {
        page.set_text(IDC_MESSAGE, QString::fromStdString(std::string(
            "This program will setup and install the Star Chart application on your computer.  A chart of "
            "the night sky with the names of the brightest stars.  You may abort the setup by pressing the "
            "Cancel button at any time.\n\nPress the Next button below to continue...")));
        page.set_text(IDC_FORWARD, QStringLiteral("Continue >>"));
      }
      if (id == IDD_INSTALL_PAGE) {
        page.set_text(IDC_MESSAGE, message);
        page.set_text(IDC_DESTINATION, deep + QStringLiteral("data/stars.txt"));
        page.set_text(IDC_POSITION, QStringLiteral("File 100 of 100 (100% Complete)"));
      }
      if (id == IDD_OVERWRITE_PAGE) page.set_text(IDC_OVERWRITTEN_FILE, deep + QStringLiteral("chart.txt"));
      page.show();
      // Lets the show and layout events through first, so that the sizes read below are those on
      // the screen.
      QApplication::processEvents();
      const QRect inside = page.rect();
      // Direct children alone, because a control may have inner widgets of its own that naturally
      // lie over it.
      const QList<QWidget*> controls = page.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
      for (QWidget* control : controls) {
        const QString name = QStringLiteral("%1 in page %2").arg(control->objectName()).arg(id);
        QVERIFY2(inside.contains(control->geometry()), qPrintable(name));
        for (QWidget* other : controls)
          if (other != control && other->objectName() != control->objectName())
            QVERIFY2(!control->geometry().intersects(other->geometry()),
                     qPrintable(name + QStringLiteral(" overlaps ") + other->objectName()));
        if (auto* label = qobject_cast<QLabel*>(control)) {
          const QFontMetrics metrics(label->font());
          // A wrapped label is too small when its text needs more height than it has at its width.
          // One that does not wrap is measured by the text it displays, which may be shortened, so
          // the full text is compared separately at the end.
          if (label->wordWrap()) {
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->text()));
          } else {
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
            QVERIFY2(metrics.height() <= label->height() + 2, qPrintable(label->text()));
          }
        }
        if (auto* button = qobject_cast<QPushButton*>(control))
          QVERIFY2(button->sizeHint().width() <= button->width() + 8, qPrintable(button->text()));
      }
      // The full text stays there for the one shortened.
      if (id == IDD_INSTALL_PAGE) QCOMPARE(page.text(IDC_DESTINATION), deep + QStringLiteral("data/stars.txt"));
    }
  }

  // ---- The boxes themselves ------------------------------------------------------

  // Qt's box shows a text from setup.ini as written and answers by its buttons.
  void message_box_shows_plain_text() {
    // The box is made but not shown, so the hook is not involved and Qt's own settings can be
    // read. Text that looks like markup has to appear with its signs, as a setup.ini may contain
    // it.
    auto box = setup_gui::make_message_box(nullptr, box_kind::question, CAPTION_CANCEL, "<b>Star</b> Chart");
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->windowTitle(), QStringLiteral("Cancel Setup"));
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    auto error = setup_gui::make_message_box(nullptr, box_kind::error, CAPTION_SETUP_ERROR, "x");
    QCOMPARE(error->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
  }

  // The error box stops, the warning warns, the question asks.
  void message_boxes_have_their_icons() {
    const struct {
      box_kind kind;
      QMessageBox::Icon icon;
    } cases[] = {{box_kind::error, QMessageBox::Critical},
                 {box_kind::warning, QMessageBox::Warning},
                 {box_kind::question, QMessageBox::Question}};
    for (const auto& c : cases) {
      auto box = setup_gui::make_message_box(nullptr, c.kind, "caption", "text");
      QCOMPARE(box->icon(), c.icon);
      QVERIFY(!box->iconPixmap().isNull());
    }
  }

  // ---- The pages' templates ------------------------------------------------------

  // Every control of dialogs 129 to 133 at its place and size in dialog
  // units, and its widget where those units put it in the dialog's font.
  void templates_place_their_controls() {
    struct place {
      int id;
      const char* text;  // for the controls without an id
      int x, y, width, height;
    };
    const struct {
      int dialog;
      int width, height;
      std::vector<place> controls;
    } dialogs[] = {
        {IDD_MESSAGE_PAGE, 200, 95,
         {{1000, "Main", 143, 74, 50, 14}, {1001, "Cancel", 68, 74, 50, 14}, {1002, "Label", 7, 7, 186, 61}}},
        {IDD_DIRECTORY_PAGE, 200, 95,
         {{1000, "Install >>", 143, 74, 50, 14},
          {1001, "Cancel", 25, 74, 50, 14},
          {1004, DIRECTORY_TEXT, 7, 7, 186, 21},
          {IDC_STATIC, "Install To:", 17, 43, 32, 8},
          {1002, "Browse...", 84, 74, 50, 14},
          {1006, "", 52, 41, 134, 12},
          {1018, "", 7, 29, 186, 9}}},
        {IDD_INSTALL_PAGE, 200, 95,
         {{1001, "Cancel", 143, 74, 50, 14},
          {1002, "Installing Files...", 7, 7, 186, 18},
          {1007, nullptr, 19, 39, 161, 14},
          {1008, "File 0 of 0 (0% Done)", 27, 54, 144, 9},
          {1009, "c:\\test\\", 28, 26, 144, 9}}},
        {IDD_SHORTCUT_PAGE, 200, 95,
         {{1000, "Continue >>", 143, 74, 50, 14},
          {1013, "Skip", 25, 74, 50, 14},
          {1009, SHORTCUT_TEXT, 7, 7, 186, 33},
          {IDC_STATIC, "Add Shortcut In:", 7, 51, 52, 8},
          {1012, "Browse...", 84, 74, 50, 14},
          {1010, "", 61, 49, 132, 12}}},
        {IDD_OVERWRITE_PAGE, 235, 101,
         {{1015, "Skip", 92, 80, 50, 14},
          {1016, "Overwrite", 157, 80, 50, 14},
          {IDC_STATIC, OVERWRITE_TEXT_BEFORE, 7, 7, 83, 8},
          {1014, "c:\\filename", 31, 18, 197, 9},
          {IDC_STATIC, OVERWRITE_TEXT_AFTER, 7, 31, 221, 16},
          {1017, "Abort Setup", 27, 80, 50, 14},
          {IDC_STATIC, OVERWRITE_ADVICE, 7, 47, 221, 24}}},
    };
    for (const auto& dialog : dialogs) {
      const fw::dialog_template& page = page_template(dialog.dialog);
      QCOMPARE(page.id, dialog.dialog);
      QCOMPARE(page.width, dialog.width);
      QCOMPARE(page.height, dialog.height);
      QCOMPARE(page.controls.size(), dialog.controls.size());
      const fw::DialogUnits units(fw::dialog_font(page));
      WizardPage built(page, nullptr);
      for (std::size_t index = 0; index < dialog.controls.size(); ++index) {
        const place& want = dialog.controls[index];
        const fw::dialog_control& have = page.controls[index];
        const QString where = QStringLiteral("dialog %1, control %2").arg(dialog.dialog).arg(index);
        QVERIFY2(have.id == want.id, qPrintable(where));
        if (want.text != nullptr)
          QVERIFY2(std::string(have.text != nullptr ? have.text : "") == want.text, qPrintable(where));
        QVERIFY2(have.x == want.x && have.y == want.y && have.width == want.width &&
                     have.height == want.height,
                 qPrintable(where));
        if (want.id == IDC_STATIC) continue;
        QWidget* widget = built.control(want.id);
        QVERIFY2(widget != nullptr, qPrintable(where));
        QCOMPARE(widget->geometry(), units.rect(want.x, want.y, want.width, want.height));
      }
    }
  }

  // Enter on the overwrite page while no button has the keyboard presses its
  // default button, Skip.
  void enter_without_a_focused_button_skips() {
    write_file(install_ / "chart.txt", "an older chart\n");
    to_install();
    then(CAPTION_OVERWRITE, [](WizardPage& page) {
      page.activateWindow();
      // Takes the keyboard from whatever has it, and the line below makes sure that no button
      // holds it. The key then goes to the page itself, which has to find its default button.
      if (QWidget* focused = page.focusWidget()) focused->clearFocus();
      QVERIFY(qobject_cast<QPushButton*>(page.focusWidget()) == nullptr);
      QTest::keyClick(&page, Qt::Key_Return);
    });
    to_end();
    QCOMPARE(run(), int(SETUP_EXIT_DONE));
    // The older text is still there, so it was Skip that Enter pressed and not Overwrite.
    QCOMPARE(read_file(install_ / "chart.txt"), std::string("an older chart\n"));
  }
};

// Makes the application object and runs the private slots as tests, once per row where a slot of
// the same name ending in _data exists, with init before and cleanup after each. The include below
// is needed because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(WizardTest)
#include "wizard_test.moc"
