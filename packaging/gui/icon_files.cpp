// kestrel-icon-files FOLDER SIZE...: draws the editor's icon at each SIZE and
// writes it as FOLDER/<SIZE>x<SIZE>/apps/kestrel.png, the layout of an icon
// theme, so that the installed icons are the picture the window shows.
#include <cstdlib>
#include <iostream>

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QString>

#include "kestrel/gui/icons.h"
#include "kestrel/shell_registration.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "Usage: kestrel-icon-files FOLDER SIZE...\n";
    return 2;
  }
  // A build machine has no display to draw on.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0) {
      std::cerr << "kestrel-icon-files: not a size: " << argv[i] << "\n";
      return 2;
    }
    const QString pixels = QString::number(size);
    const QString apps = folder + "/" + pixels + "x" + pixels + "/apps";
    const QString path = apps + "/" + EDITOR_ICON_NAME + ".png";
    const QPixmap picture = application_icon().pixmap(size, size);
    if (!QDir().mkpath(apps) || picture.width() != size || !picture.save(path, "PNG")) {
      std::cerr << "kestrel-icon-files: cannot write " << path.toStdString() << "\n";
      return 1;
    }
  }
  return 0;
}
