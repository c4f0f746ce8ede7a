// kestrel-screenshots FOLDER SAVEGAME: pictures of the editor as a user
// sees it, drawn offscreen: the main window with SAVEGAME loaded, the About
// box, the main window with its File menu open, the Open Savegame dialog,
// the Restore Backup dialog with the backups of two saves, the question
// asked when the file changed on disk before a save, and the window with
// the table of all items. The settings, the desktop's file associations and
// the home folder go to a temporary folder, so that the user's own stay as
// they are; the home folder there holds two installs of the game, in a Wine
// prefix and in a Steam library, with copies of SAVEGAME.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/frame_window.h"
#include "framework/message_boxes.h"
#include "framework/document/messages.h"
#include "kestrel/document/kestrel_doc.h"
#include "kestrel/gui/resources.h"
#include "kestrel/gui/restore_backup_dialog.h"
#include "kestrel/gui/about_dialog.h"
#include "kestrel/gui/icons.h"
#include "kestrel/gui/install_search.h"
#include "kestrel/gui/kestrel_app.h"
#include "kestrel/gui/open_savegame_dialog.h"

namespace {

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool save(const QPixmap& picture, const QDir& folder, const char* name) {
  const QString path = folder.filePath(QString::fromLatin1(name));
  if (!picture.save(path)) {
    std::fprintf(stderr, "kestrel-screenshots: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
  }
  std::printf("%s\n", path.toLocal8Bit().constData());
  return true;
}

// The window with its File menu open below the menu bar's first title.
QPixmap with_file_menu(fw::FrameWindow& frame) {
  QMenuBar* bar = frame.menuBar();
  QAction* file_title = bar->actions().first();
  QMenu* menu = file_title->menu();
  bar->setActiveAction(file_title);
  settle();
  const QPoint below = bar->actionGeometry(file_title).bottomLeft();
  QPixmap window = frame.grab();
  QPixmap open = menu->grab();
  QPixmap picture(std::max(window.width(), below.x() + open.width()),
                  std::max(window.height(), below.y() + open.height()));
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.drawPixmap(0, 0, window);
  painter.drawPixmap(below, open);
  painter.end();
  menu->hide();
  return picture;
}

bool write(const QString& path, const QByteArray& content) {
  if (!QDir().mkpath(QFileInfo(path).path())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A home folder with the game installed twice: the original release in
// the Wine prefix ~/.wine, found by its registry key, and a copy in a
// Steam library; one of the Steam slots holds no savegame.
bool make_installs(const QDir& home, const QString& savegame) {
  QFile example(savegame);
  if (!example.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = example.readAll();
  const QString wine = home.filePath(QStringLiteral(".wine"));
  const QString steam = home.filePath(QStringLiteral(".local/share/Steam/steamapps/common/Redguard/Redguard/SAVEGAME"));
  const QString original = wine + QStringLiteral("/drive_c/Games/Redguard/SAVEGAME");
  bool made = QDir().mkpath(wine + QStringLiteral("/drive_c")) && QDir().mkpath(wine + QStringLiteral("/dosdevices")) &&
              QFile::link(QStringLiteral("../drive_c"), wine + QStringLiteral("/dosdevices/c:")) &&
              write(wine + QStringLiteral("/system.reg"),
                    "WINE REGISTRY Version 2\n\n[Software\\\\Bethesda\\\\Redguard\\\\1.00.000] 1797914705\n"
                    "\"Installed Path\"=\"C:\\\\Games\\\\Redguard\"\n");
  for (const char* slot : {"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.004"})
    made = made && write(original + "/" + slot + "/SAVEGAME.SAV", bytes);
  made = made && write(steam + QStringLiteral("/SAVEGAME.000/SAVEGAME.SAV"), bytes) &&
         write(steam + QStringLiteral("/SAVEGAME.002/SAVEGAME.SAV"), "not a savegame");
  return made;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("Usage: kestrel-screenshots FOLDER SAVEGAME\n", stderr);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  QApplication::setWindowIcon(application_icon());
  QTemporaryDir settings_folder;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_folder.path());
  qputenv("XDG_DATA_HOME", settings_folder.filePath(QStringLiteral("data")).toLocal8Bit());
  const QString home = settings_folder.filePath(QStringLiteral("home"));
  qputenv("HOME", home.toLocal8Bit());
  qunsetenv("WINEPREFIX");
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("KESTREL_SAVEGAME_DIR");
  const QString savegame = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
  if (!make_installs(QDir(home), savegame)) {
    std::fprintf(stderr, "kestrel-screenshots: cannot make the installs in %s\n", home.toLocal8Bit().constData());
    return 1;
  }
  // Named from the folder the program started in: the editor's start makes
  // the first install's savegame folder the current one.
  QDir folder(QString::fromLocal8Bit(argv[1]));
  folder.makeAbsolute();
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "kestrel-screenshots: cannot make %s\n", argv[1]);
    return 1;
  }

  // A copy of the savegame, so that the saves that make backups leave the
  // given file as it is.
  const QString copy = settings_folder.filePath(QStringLiteral("savegame.sav"));
  if (!QFile::copy(QString::fromLocal8Bit(argv[2]), copy)) {
    std::fprintf(stderr, "kestrel-screenshots: cannot read %s\n", argv[2]);
    return 1;
  }
  CKestrelApp app;
  if (!app.init_instance({QFile::encodeName(copy).toStdString()})) return 1;
  fw::FrameWindow& frame = *app.frame();
  // The look-up for installs runs beside the window; the pictures show
  // what it found.
  while (app.install_search()->running()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  settle();
  bool written = save(frame.grab(), folder, "main-window.png");

  CAboutDialog about(&frame);
  about.show();
  settle();
  written = save(about.grab(), folder, "about-box.png") && written;
  about.hide();

  written = save(with_file_menu(frame), folder, "file-menu.png") && written;

  app.run_open_savegame_dialog = [&](COpenSavegameDialog& dialog) {
    dialog.show();
    settle();
    written = save(dialog.grab(), folder, "open-savegame.png") && written;
    return false;
  };
  app.on_file_open_savegame();
  {
    // Nothing found: what was looked at, as a home with Steam and Lutris
    // but without the game gives it.
    COpenSavegameDialog none(
        [&] {
          game_discovery found;
          found.original.prefix = QDir::homePath().toStdString() + "/.wine";
          found.launchers = {{"Steam", 2, 14}, {"Lutris", 3, 4}, {"Heroic", 0, 0}, {"Bottles", 0, 1}};
          found.passed_over = {{QDir::homePath().toStdString() + "/.config/lutris/games/broken.yml",
                                "is not YAML: end of map not found (line 3)"}};
          return found;
        },
        &frame);
    none.show();
    settle();
    written = save(none.grab(), folder, "open-savegame-nothing-found.png") && written;
  }
  // Two saves, each keeping a backup of what it replaced.
  CKestrelDoc& document = *app.kestrel_document();
  for (int save = 0; save < 2; ++save) {
    document.set_modified(true);
    document.file_save();
  }
  CRestoreBackupDialog restore(document.path(), list_backups(document.path()), &frame);
  restore.show();
  settle();
  written = save(restore.grab(), folder, "restore-backup.png") && written;
  restore.hide();

  std::unique_ptr<QMessageBox> question = fw::make_choice_box(
      app.title(), changed_on_disk_text(document.path()), {MERGE_ANSWER, RELOAD_ANSWER, CANCEL_ANSWER}, 0);
  question->show();
  settle();
  written = save(question->grab(), folder, "changed-on-disk.png") && written;
  question->hide();

  // The window with the table of all items beside the form.
  frame.route(ID_VIEW_ALL_ITEMS);
  settle();
  written = save(frame.grab(), folder, "all-items.png") && written;
  return written ? 0 : 1;
}
