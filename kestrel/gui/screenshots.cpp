// kestrel-screenshots FOLDER SAVEGAME: pictures of the editor as a user
// sees it, drawn offscreen: the main window with SAVEGAME loaded, the About
// box and the main window with its File menu open. The settings and the
// desktop's file associations go to a temporary folder, so that the user's
// own stay as they are.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/frame_window.h"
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

  CKestrelApp app;
  if (!app.init_instance({QString::fromLocal8Bit(argv[2])})) return 1;
  fw::FrameWindow& frame = *app.frame();
  settle();
  bool written = save(frame.grab(), folder, "main-window.png");

  CAboutDialog about(&frame);
  about.show();
  settle();
  written = save(about.grab(), folder, "about-box.png") && written;
  about.hide();

  written = save(with_file_menu(frame), folder, "file-menu.png") && written;
  return written ? 0 : 1;
}
