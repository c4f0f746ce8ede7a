// The baseline: with --text, a Qt program that shows a main window with a
// line of text in it, and so loads the fonts as every window with words in
// it must; without, one that shows an empty main window.
#include <cstring>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "bench/startup_probe.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QMainWindow window;
  if (argc == 2 && std::strcmp(argv[1], "--text") == 0)
    window.setCentralWidget(new QLabel(QStringLiteral("For Help, press F1")));
  return report_when_shown(window);
}
