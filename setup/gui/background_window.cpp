#include "setup/gui/background_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "setup/gui/resources.h"

BackgroundWindow::BackgroundWindow(const QString& title_line, QWidget* parent)
    : QWidget(parent), title_line_(title_line) {
  setWindowTitle(load_string(IDS_WINDOW_TITLE));
  setAutoFillBackground(false);
  // Tells Qt not to clear the window before painting, so paintEvent must cover every pixel; its
  // fillRect over the whole rect does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) setGeometry(screen->availableGeometry());
}

QFont BackgroundWindow::title_font() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(TITLE_PIXELS);
  font.setBold(true);
  return font;
}

QFont BackgroundWindow::credit_font() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(CREDIT_PIXELS);
  return font;
}

void BackgroundWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgb(BACKGROUND));
  // A window of 800 by 600 gives a text area of 780 by 580 starting at (10, 10); both lines use it
  // and differ in alignment.
  const QRect inside = rect().adjusted(MARGIN, MARGIN, -MARGIN, -MARGIN);
  painter.setPen(QColor::fromRgb(TITLE_COLOUR));
  painter.setFont(title_font());
  painter.drawText(inside, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title_line_);
  painter.setPen(QColor::fromRgb(CREDIT_COLOUR));
  painter.setFont(credit_font());
  painter.drawText(inside, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, credit_line());
}

// The window goes away with the wizard's end, not before: closing it from
// its title bar would leave the pages without their background.
void BackgroundWindow::closeEvent(QCloseEvent* event) { event->ignore(); }
