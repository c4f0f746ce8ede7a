// File > Open Savegame... driven offscreen: the savegames of every install
// under their install, with slot, time, size and whether each loads; Open
// takes a savegame row only; Add Folder... keeps its folder in the
// settings and lists what is there; the editor opens the chosen file and
// starts in the first install's savegame folder.
#include <memory>
#include <string>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "framework/frame_window.h"
#include "framework/document/messages.h"
#include "kestrel/discovery/game_discovery.h"
#include "kestrel/gui/install_search.h"
#include "kestrel/gui/kestrel_app.h"
#include "kestrel/document/kestrel_doc.h"
#include "kestrel/gui/open_savegame_dialog.h"
#include "kestrel/gui/resources.h"
#include "tests/support/savegame_fixtures.h"

namespace {

// Creates the parent folders first, since opening a QFile does not make them. The result is true
// only if write took every byte, so a short write counts as a failure too.
bool write_file(const QString& path, const QByteArray& content) {
  if (!QDir().mkpath(QFileInfo(path).path())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The length is passed along with the pointer, so zero bytes inside the savegame do not end the
// copy early. QByteArray makes its own copy, which outlives the local string.
QByteArray savegame_bytes() {
  const std::string bytes = example_savegame();
  return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

// Texts are gathered from column 0 upwards, so the dialog's column constants also index the
// returned list, as in loads[COpenSavegameDialog::size_column].
QStringList row_texts(const QTreeWidgetItem* row) {
  QStringList texts;
  for (int column = 0; column < COpenSavegameDialog::columns; ++column) texts << row->text(column);
  return texts;
}

}  // namespace

class OpenSavegameTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void lists_every_install_with_its_savegames();
  void open_takes_savegame_rows_only();
  void a_long_install_path_keeps_the_dialog_on_the_screen();
  void add_folder_keeps_it_and_lists_what_is_there();
  void without_an_install_it_says_why();
  void the_editor_starts_in_the_first_install_and_opens_the_chosen_one();
  void the_editor_without_an_install_says_what_it_looked_at();
  void a_held_look_up_waits_for_its_begin();
  void back_up_all_savegames_backs_up_each_slot_that_changed();

 private:
  // Gives the path as QTemporaryDir spells it, with no links resolved, whereas original_ and
  // steam_ start from the canonical home. Compare each result with the matching form.
  QString at(const QString& below) const { return home_->filePath(below); }
  // The original release in ~/.wine with slots 1 (loads) and 3 (does not),
  // and a Steam library's copy with slot 0.
  void make_installs();

  // Made anew for each test and reset in cleanup(), which deletes the folder with all its content,
  // so no install or setting passes from one test to the next.
  std::unique_ptr<QTemporaryDir> home_;
  QString start_folder_;
  // Canonical savegame folders with a trailing slash, so a slot's path is appended directly.
  // init() only works out the names; the folders exist once make_installs() has run.
  QString original_, steam_;
};

// Runs once before the first test, while the current folder is still the one the program was
// started in.
void OpenSavegameTest::initTestCase() { start_folder_ = QDir::currentPath(); }

void OpenSavegameTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("HOME", home_->path().toLocal8Bit());
  qputenv("XDG_DATA_HOME", at(QStringLiteral("data")).toLocal8Bit());
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_CACHE_HOME");
  qunsetenv("WINEPREFIX");
  qunsetenv(SAVEGAME_DIR_VARIABLE);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, at(QStringLiteral("settings")));
  original_ = QFileInfo(home_->path()).canonicalFilePath() + QStringLiteral("/.wine/drive_c/Games/Redguard/SAVEGAME/");
  steam_ = QFileInfo(home_->path()).canonicalFilePath() +
           QStringLiteral("/.local/share/Steam/steamapps/common/Redguard/SAVEGAME/");
}

// Runs after each test, also after a failed one. The process leaves the temporary folder before
// that is deleted, and the message handler is dropped because it may refer to a local variable of
// the finished test.
void OpenSavegameTest::cleanup() {
  QDir::setCurrent(start_folder_);
  fw::set_message_box_handler({});
  home_.reset();
}

void OpenSavegameTest::make_installs() {
  QVERIFY(QDir().mkpath(at(QStringLiteral(".wine/dosdevices"))));
  QVERIFY(QDir().mkpath(at(QStringLiteral(".wine/drive_c"))));
  // The link target is relative to dosdevices, so c: leads to .wine/drive_c. With it,
  // C:\Games\Redguard from the registry file below becomes .wine/drive_c/Games/Redguard, the
  // parent of original_.
  QVERIFY(QFile::link(QStringLiteral("../drive_c"), at(QStringLiteral(".wine/dosdevices/c:"))));
  // The backslashes are escaped twice, once for C++ and once for the registry file: four in the
  // source are two in the file and stand for one in the key or path.
  QVERIFY(write_file(at(QStringLiteral(".wine/system.reg")),
                     "WINE REGISTRY Version 2\n\n[Software\\\\Bethesda\\\\Redguard\\\\1.00.000] 1797914705\n"
                     "\"Installed Path\"=\"C:\\\\Games\\\\Redguard\"\n"));
  QVERIFY(write_file(original_ + QStringLiteral("SAVEGAME.001/SAVEGAME.SAV"), savegame_bytes()));
  QVERIFY(write_file(original_ + QStringLiteral("SAVEGAME.003/SAVEGAME.SAV"), "not a savegame"));
  // The lower-case file name is deliberate: on a case-sensitive file system it differs from
  // SAVEGAME.SAV above, and the tests expect it to be found and reported in this spelling.
  QVERIFY(write_file(steam_ + QStringLiteral("SAVEGAME.000/savegame.sav"), savegame_bytes()));
}

void OpenSavegameTest::lists_every_install_with_its_savegames() {
  make_installs();
  COpenSavegameDialog dialog([] { return discover_game_installs(); });
  QTreeWidget& list = *dialog.list();
  QCOMPARE(list.topLevelItemCount(), 2);
  const QTreeWidgetItem& first = *list.topLevelItem(0);
  QCOMPARE(first.text(0), QStringLiteral("~/.wine/drive_c/Games/Redguard/SAVEGAME/   (Redguard key in prefix ~/.wine)"));
  QVERIFY(first.isFirstColumnSpanned());
  QCOMPARE(first.childCount(), 2);
  const QStringList loads = row_texts(first.child(0));
  QCOMPARE(loads[COpenSavegameDialog::slot_column], QStringLiteral("001"));
  QCOMPARE(loads[COpenSavegameDialog::size_column], QStringLiteral("%1 bytes").arg(savegame_bytes().size()));
  QCOMPARE(loads[COpenSavegameDialog::loads_column], QStringLiteral("Yes"));
  QVERIFY2(QDateTime::fromString(loads[COpenSavegameDialog::saved_column], QStringLiteral("yyyy-MM-dd HH:mm")).isValid(),
           qPrintable(loads[COpenSavegameDialog::saved_column]));
  const QStringList broken = row_texts(first.child(1));
  QCOMPARE(broken[COpenSavegameDialog::slot_column], QStringLiteral("003"));
  QCOMPARE(broken[COpenSavegameDialog::size_column], QStringLiteral("14 bytes"));
  QCOMPARE(broken[COpenSavegameDialog::loads_column], QStringLiteral("File is not a Redguard savegame format!"));
  const QTreeWidgetItem& second = *list.topLevelItem(1);
  QVERIFY(second.text(0).startsWith(QStringLiteral("~/.local/share/Steam/steamapps/common/Redguard/SAVEGAME/   (Steam library")));
  QCOMPARE(second.childCount(), 1);
  QCOMPARE(second.child(0)->text(COpenSavegameDialog::slot_column), QStringLiteral("000"));
  QCOMPARE(dialog.heading()->text(), QStringLiteral("The savegames of every install of Redguard found on this computer:"));
  // The first savegame is chosen to begin with.
  QCOMPARE(QString::fromStdString(dialog.chosen_file()), original_ + QStringLiteral("SAVEGAME.001/SAVEGAME.SAV"));
}

void OpenSavegameTest::open_takes_savegame_rows_only() {
  make_installs();
  COpenSavegameDialog dialog([] { return discover_game_installs(); });
  QTreeWidget& list = *dialog.list();
  QVERIFY(dialog.open_button()->isEnabled());
  list.setCurrentItem(list.topLevelItem(1));
  QCOMPARE(QString::fromStdString(dialog.chosen_file()), QString());
  QVERIFY(!dialog.open_button()->isEnabled());
  // An install's row cannot be chosen by a click either.
  QVERIFY(!(list.topLevelItem(1)->flags() & Qt::ItemIsSelectable));
  list.setCurrentItem(list.topLevelItem(1)->child(0));
  QVERIFY(dialog.open_button()->isEnabled());
  QCOMPARE(QString::fromStdString(dialog.chosen_file()), steam_ + QStringLiteral("SAVEGAME.000/savegame.sav"));
}

// Three folder names of 60 letters make a row wider than the screen, while each name stays within
// the usual limit of 255 bytes for one name.
void OpenSavegameTest::a_long_install_path_keeps_the_dialog_on_the_screen() {
  const QString deep = QFileInfo(home_->path()).canonicalFilePath() + QLatin1Char('/') +
                       QString(60, QLatin1Char('d')) + QLatin1Char('/') + QString(60, QLatin1Char('e')) +
                       QLatin1Char('/') + QString(60, QLatin1Char('f'));
  QVERIFY(write_file(deep + QStringLiteral("/SAVEGAME/SAVEGAME.001/SAVEGAME.SAV"), savegame_bytes()));
  COpenSavegameDialog dialog([&deep] {
    discovery_options options;
    options.user_folders.push_back(deep.toStdString());
    return discover_game_installs(options);
  });
  dialog.show();
  // The window has to be on the screen before its frame is measured, as its final size is settled
  // only when it is shown.
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  const QRect room = dialog.screen()->availableGeometry();
  const QTreeWidgetItem* install = dialog.list()->topLevelItem(0);
  QVERIFY(install != nullptr);
  // The row is wider than the screen, the dialog is not.
  QVERIFY2(QFontMetrics(install->font(0)).horizontalAdvance(install->text(0)) > room.width(),
           qPrintable(install->text(0)));
  QVERIFY2(dialog.frameGeometry().width() <= room.width(), qPrintable(QString::number(dialog.width())));
  // The letters f form the last of the long folder names, so finding all 60 shows that the tool
  // tip still gives the end of the path.
  QVERIFY(install->toolTip(0).contains(QString(60, QLatin1Char('f'))));
}

void OpenSavegameTest::add_folder_keeps_it_and_lists_what_is_there() {
  const QString mine = QFileInfo(home_->path()).canonicalFilePath() + QStringLiteral("/mine");
  QVERIFY(write_file(mine + QStringLiteral("/Redguard/SAVEGAME/SAVEGAME.002/SAVEGAME.SAV"), savegame_bytes()));
  QStringList added;
  QStringList kept;  // what the dialog's look-up is given
  COpenSavegameDialog dialog([&kept] {
    discovery_options options;
    for (const QString& folder : kept) options.user_folders.push_back(folder.toStdString());
    return discover_game_installs(options);
  });
  QCOMPARE(dialog.list()->topLevelItemCount(), 0);
  QVERIFY(!dialog.open_button()->isEnabled());
  dialog.choose_folder = [&](QWidget*) { return mine; };
  dialog.folder_added = [&](const QString& folder) {
    added << folder;
    kept << folder;
  };
  QTest::mouseClick(dialog.add_folder_button(), Qt::LeftButton);
  QCOMPARE(added, QStringList{mine});
  QCOMPARE(dialog.list()->topLevelItemCount(), 1);
  QCOMPARE(dialog.list()->topLevelItem(0)->text(0),
           QStringLiteral("~/mine/Redguard/SAVEGAME/   (the editor's setting)"));
  QCOMPARE(QString::fromStdString(dialog.chosen_file()), mine + QStringLiteral("/Redguard/SAVEGAME/SAVEGAME.002/SAVEGAME.SAV"));

  // Called off: nothing is added.
  dialog.choose_folder = [](QWidget*) { return QString(); };
  QTest::mouseClick(dialog.add_folder_button(), Qt::LeftButton);
  QCOMPARE(added.size(), 1);
}

// make_installs() is not called, so the home is empty. Only the start of the heading is compared,
// up to the first place searched, which leaves the rest of the text free to change.
void OpenSavegameTest::without_an_install_it_says_why() {
  COpenSavegameDialog dialog([] { return discover_game_installs(); });
  QCOMPARE(dialog.list()->topLevelItemCount(), 0);
  QVERIFY2(dialog.heading()->text().startsWith(QStringLiteral("No install of Redguard was found: no Wine prefix ") +
                                               at(QStringLiteral(".wine"))),
           qPrintable(dialog.heading()->text()));
  QVERIFY(!dialog.open_button()->isEnabled());
}

void OpenSavegameTest::the_editor_starts_in_the_first_install_and_opens_the_chosen_one() {
  make_installs();
  std::vector<std::string> messages;
  fw::set_message_box_handler([&](const std::string& text, fw::box_icon) { messages.push_back(text); });
  CKestrelApp app;
  QVERIFY(app.init_instance({}));
  QCOMPARE(QDir::currentPath() + QLatin1Char('/'), original_);
  // The window is up before the look-up for every install has ended.
  QVERIFY(app.install_search() != nullptr && app.install_search()->running());
  QCOMPARE(app.frame()->statusBar()->currentMessage(), QStringLiteral("Looking for installs..."));

  QAction* command = nullptr;
  for (QAction* action : app.frame()->menuBar()->actions().first()->menu()->actions())
    if (action->text() == QStringLiteral("Open Sa&vegame...")) command = action;
  QVERIFY(command != nullptr);
  QVERIFY(command->isEnabled());

  int shown = 0;
  QString while_looking, once_done;
  app.run_open_savegame_dialog = [&](COpenSavegameDialog& dialog) {
    ++shown;
    // Opened while the look-up runs, the dialog fills in as it goes on.
    if (shown == 1) {
      while_looking = dialog.heading()->text();
      if (QTest::qWaitFor([&] { return !app.install_search()->running(); }))
        once_done = dialog.heading()->text();
    }
    QTreeWidgetItem* steam = dialog.list()->topLevelItem(1)->child(0);
    dialog.list()->setCurrentItem(steam);
    // A folder added there is kept in the editor's settings for the next start.
    dialog.choose_folder = [&](QWidget*) { return at(QStringLiteral("mine")); };
    QDir().mkpath(at(QStringLiteral("mine")));
    QTest::mouseClick(dialog.add_folder_button(), Qt::LeftButton);
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(1)->child(0));
    return true;
  };
  command->trigger();
  QCOMPARE(shown, 1);
  QCOMPARE(while_looking, QStringLiteral("Looking for installs..."));
  QCOMPARE(once_done, QStringLiteral("The savegames of every install of Redguard found on this computer:"));
  QCOMPARE(app.frame()->statusBar()->currentMessage(), QString());
  QVERIFY2(messages.empty(), messages.empty() ? "" : messages.front().c_str());
  QCOMPARE(QString::fromStdString(app.kestrel_document()->path()), steam_ + QStringLiteral("SAVEGAME.000/savegame.sav"));
  QCOMPARE(app.kestrel_document()->savegame.num_records, 7);
  QCOMPARE(CKestrelApp::savegame_folders_setting(), QStringList{at(QStringLiteral("mine"))});

  // Called off: the document stays.
  app.run_open_savegame_dialog = [](COpenSavegameDialog&) { return false; };
  command->trigger();
  QCOMPARE(QString::fromStdString(app.kestrel_document()->path()), steam_ + QStringLiteral("SAVEGAME.000/savegame.sav"));
}

// The status bar names where the look-up looked; its tool tip says why each
// place gave nothing and how to name the folder.
void OpenSavegameTest::the_editor_without_an_install_says_what_it_looked_at() {
  QVERIFY(write_file(at(QStringLiteral("data/lutris/games/rg.yml")), "game:\n  exe: /nowhere/RG.EXE\n"));
  CKestrelApp app;
  QVERIFY(app.init_instance({}));
  QVERIFY(QTest::qWaitFor([&] { return !app.install_search()->running(); }));
  QStatusBar& bar = *app.frame()->statusBar();
  QCOMPARE(bar.currentMessage(), QStringLiteral("No install of Redguard found; looked in the Wine prefix, Lutris"));
  const QStringList why = bar.toolTip().split(QLatin1Char('\n'));
  QCOMPARE(why.size(), 3);
  QVERIFY2(why[0].startsWith(QStringLiteral("no Wine prefix ")), qPrintable(why[0]));
  QCOMPARE(why[1], QStringLiteral("Lutris: 1 file read, naming 1 prefix or game folder, none with the game's key "
                                  "or a SAVEGAME folder holding a savegame"));
  QVERIFY2(why[2].contains(QStringLiteral("Add Folder...")), qPrintable(why[2]));
}

// The editor holds its look-up back until its window is drawn: held, it
// counts as running and finds nothing; begun, it finds every install.
void OpenSavegameTest::a_held_look_up_waits_for_its_begin() {
  make_installs();
  CInstallSearch search;
  int found = 0;
  connect(&search, &CInstallSearch::install_found, this, [&found] { ++found; });
  search.start_held(discovery_options{});
  QTest::qWait(100);
  QVERIFY(search.running());
  QCOMPARE(found, 0);
  search.begin();
  QVERIFY(QTest::qWaitFor([&] { return !search.running(); }));
  QCOMPARE(search.result().installs.size(), std::size_t{2});
  QCOMPARE(found, 2);
  // Begun once only: a second begin starts nothing.
  search.begin();
  QVERIFY(!search.running());
}

// File > Back Up All Savegames: every slot of every install found, then
// only those that changed since.
void OpenSavegameTest::back_up_all_savegames_backs_up_each_slot_that_changed() {
  make_installs();
  CKestrelApp app;
  QVERIFY(app.init_instance({}));
  std::vector<std::string> messages;
  fw::set_message_box_handler([&](const std::string& text, fw::box_icon) { messages.push_back(text); });
  QVERIFY(QTest::qWaitFor([&] { return !app.install_search()->running(); }));
  QAction* command = nullptr;
  for (QAction* action : app.frame()->menuBar()->actions().first()->menu()->actions())
    if (action->text() == QStringLiteral("Back &Up All Savegames")) command = action;
  QVERIFY(command != nullptr);
  command->trigger();
  QVERIFY(write_file(steam_ + QStringLiteral("SAVEGAME.000/savegame.sav"), savegame_bytes() + "changed"));
  command->trigger();
  QCOMPARE(messages, (std::vector<std::string>{"Backed up 3 savegames.",
                                               "Backed up 1 savegame; 2 savegames had a current backup already."}));
  const std::vector<savegame_backup> backups =
      list_backups((original_ + QStringLiteral("SAVEGAME.001/SAVEGAME.SAV")).toStdString());
  QCOMPARE(backups.size(), std::size_t{1});
  QVERIFY(backups[0].first);
}

// Supplies main() with a QApplication and runs the private slots as tests. As the class is
// declared in a .cpp file, its moc output has to be included below.
QTEST_MAIN(OpenSavegameTest)
#include "open_savegame_test.moc"
