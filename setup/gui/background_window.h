// The plain window behind the wizard's pages: it fills the screen's
// available area in dark blue, with the application's title line at its
// top left and the setup program's credit line at its bottom right.
#pragma once

#include <QString>
#include <QWidget>

#include "setup/resources/setup_resources.h"

class BackgroundWindow : public QWidget {
  Q_OBJECT

 public:
  // title_line is "<title> Application Setup...".
  explicit BackgroundWindow(const QString& title_line, QWidget* parent = nullptr);

  QString title_line() const { return title_line_; }

  // The fonts of the two lines: the title about 30 pixels high in bold, the
  // credit line about 12.
  static QFont title_font();
  static QFont credit_font();

  static constexpr QRgb BACKGROUND = 0xff000000 | BACKGROUND_RGB;
  static constexpr QRgb TITLE_COLOUR = 0xff000000 | TITLE_RGB;
  static constexpr QRgb CREDIT_COLOUR = 0xff000000 | CREDIT_RGB;
  static constexpr int MARGIN = BACKGROUND_MARGIN;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QString title_line_;
};
