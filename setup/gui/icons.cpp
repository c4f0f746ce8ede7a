/*
 * Draws the setup icon with QPainter at the size asked for, so no image file is needed. setup_icon
 * hands fw::drawn_icon a function that picks an id by size, and setup_icon_picture turns that id
 * into one of the two forms of the drawing.
 */
#include "setup/gui/icons.h"


#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "framework/drawn_icon.h"
#include "setup/gui/background_window.h"

namespace {

constexpr int SMALL_SIDE = 16;

QPixmap draw_setup_icon(bool small, int side) {
  QPixmap picture(side, side);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawn on a grid of 32 units.
  painter.scale(side / 32.0, side / 32.0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(BackgroundWindow::BACKGROUND));
  painter.drawRoundedRect(QRectF(0, 0, 32, 32), 4, 4);

  // The package: a brown box, its front lighter.
  const QColor box(0xc8, 0x8a, 0x3c);
  const QColor front(0xe0, 0xa8, 0x5a);
  // Pen widths are in grid units and shrink with the scale: at 16 pixels, 1.6 comes out as 0.8 of
  // a pixel, where 1.0 would be half of one.
  painter.setPen(QPen(QColor(0x5a, 0x3a, 0x12), small ? 1.6 : 1.0));
  painter.setBrush(front);
  painter.drawRect(QRectF(6, 16, 20, 12));
  if (!small) {
    // The open lid, folded back to both sides.
    painter.setBrush(box);
    // Two open outlines, one per flap: the brush fills them as if closed, but the pen leaves out
    // the edge on the box's top, where the front's outline already runs.
    QPainterPath lid;
    lid.moveTo(6, 16);
    lid.lineTo(2, 11);
    lid.lineTo(10, 11);
    lid.lineTo(13, 16);
    lid.moveTo(26, 16);
    lid.lineTo(30, 11);
    lid.lineTo(22, 11);
    lid.lineTo(19, 16);
    painter.drawPath(lid);
  }

  // The arrow going into the box.
  painter.setPen(QPen(QColor(0x10, 0x50, 0x10), small ? 1.4 : 1.0));
  painter.setBrush(QColor(0x40, 0xd0, 0x40));
  QPainterPath arrow;
  arrow.moveTo(13, 2);
  arrow.lineTo(19, 2);
  arrow.lineTo(19, 12);
  arrow.lineTo(24, 12);
  arrow.lineTo(16, 21);
  arrow.lineTo(8, 12);
  arrow.lineTo(13, 12);
  arrow.closeSubpath();
  painter.drawPath(arrow);
  painter.end();
  return picture;
}

}  // namespace

// An id other than IDI_SETUP_SMALL gives the large form.
QPixmap setup_icon_picture(int id, int side) { return draw_setup_icon(id == IDI_SETUP_SMALL, side); }

QIcon setup_icon() {
  return fw::drawn_icon(
      [](int side) { return setup_icon_picture(side <= SMALL_SIDE ? IDI_SETUP_SMALL : IDI_SETUP, side); },
      {16, 32, 48, 64});
}
