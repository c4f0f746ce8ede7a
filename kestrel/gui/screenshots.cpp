// kestrel-screenshots FOLDER SAVEGAME: pictures of the editor as a user
// sees it, drawn offscreen: the main window with SAVEGAME loaded, the About
// box, the main window with its File menu open, the Restore Backup dialog
// with the backups of two saves, and the question asked when the file
// changed on disk before a save, and the window with the table of all
// items. The settings and the
// desktop's file associations go to a temporary folder, so that the user's
// own stay as they are.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/frame_window.h"
#include "framework/message_boxes.h"
#include "framework/messages.h"
#include "kestrel/gui/kestrel_doc.h"
#include "kestrel/gui/resources.h"
#include "kestrel/gui/restore_backup_dialog.h"
#include "kestrel/gui/about_dialog.h"
#include "kestrel/gui/icons.h"
#include "kestrel/gui/kestrel_app.h"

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
  QDir folder(QString::fromLocal8Bit(argv[1]));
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
  if (!app.init_instance({copy})) return 1;
  fw::FrameWindow& frame = *app.frame();
  settle();
  bool written = save(frame.grab(), folder, "main-window.png");

  CAboutDialog about(&frame);
  about.show();
  settle();
  written = save(about.grab(), folder, "about-box.png") && written;
  about.hide();

  written = save(with_file_menu(frame), folder, "file-menu.png") && written;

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
      app.title(), changed_on_disk_text(document.path()), {OVERWRITE_ANSWER, RELOAD_ANSWER, CANCEL_ANSWER}, 0);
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
