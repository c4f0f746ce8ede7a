// The editor's start with a savegame, up to its main window shown.
#include <QApplication>

#include "bench/startup_probe.h"
#include "framework/frame_window.h"
#include "kestrel/gui/icons.h"
#include "kestrel/gui/kestrel_app.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  QApplication qt(argc, argv);
  QApplication::setWindowIcon(application_icon());
  CKestrelApp app;
  if (!app.init_instance({argv[1]})) return 1;
  return report_when_shown(*app.frame());
}
