#include "kestrel/gui/icons.h"

#include <algorithm>


#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "framework/document/commands.h"
#include "framework/drawn_icon.h"

namespace {

const QColor INK(40, 40, 40);
const QColor PAPER(255, 255, 255);
const QColor FOLDER(230, 190, 80);
const QColor DISK(60, 90, 160);
const QColor STEEL(150, 150, 160);
const QColor HELP_BLUE(40, 90, 190);

using painter_fn = void (*)(QPainter&);

// A sheet with its top right corner folded by 4 pixels. For x 3, y 1, w 10, h 13 the cut runs from
// (9, 1) to (13, 5), and the two lines at the end draw the fold.
void draw_page(QPainter& p, int x, int y, int w, int h) {
  QPolygon page;
  page << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w, y + 4) << QPoint(x + w, y + h) << QPoint(x, y + h);
  p.setPen(INK);
  p.setBrush(PAPER);
  p.drawPolygon(page);
  p.drawLine(x + w - 4, y, x + w - 4, y + 4);
  p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

void draw_new(QPainter& p) { draw_page(p, 3, 1, 10, 13); }

// The back and its tab are drawn first in a darker shade, then the front flap over them.
void draw_open(QPainter& p) {
  p.setPen(INK);
  p.setBrush(FOLDER.darker(115));
  p.drawRect(1, 3, 12, 10);
  p.drawRect(1, 2, 5, 1);
  p.setBrush(FOLDER);
  QPolygon front;
  front << QPoint(3, 6) << QPoint(15, 6) << QPoint(13, 13) << QPoint(1, 13);
  p.drawPolygon(front);
}

void draw_save(QPainter& p) {
  p.setPen(INK);
  p.setBrush(DISK);
  // An outlined rectangle reaches one pixel further than its size says: 1 plus 13 ends at pixel
  // 14. fillRect below has no outline and covers exactly 1 by 3 pixels.
  p.drawRect(1, 1, 13, 13);
  p.setBrush(PAPER);
  p.drawRect(4, 1, 7, 5);
  p.setBrush(STEEL);
  p.drawRect(4, 9, 7, 5);
  p.fillRect(9, 2, 1, 3, INK);
}

void draw_cut(QPainter& p) {
  p.setPen(QPen(STEEL.darker(130), 1.5));
  p.drawLine(5, 1, 10, 9);
  p.drawLine(10, 1, 5, 9);
  p.setPen(QPen(INK, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(4.5, 11.5), 2.5, 2.5);
  p.drawEllipse(QPointF(11.5, 11.5), 2.5, 2.5);
}

void draw_copy(QPainter& p) {
  draw_page(p, 1, 1, 8, 9);
  // The second page covers the lower right part of the first.
  draw_page(p, 6, 5, 8, 9);
}

void draw_paste(QPainter& p) {
  p.setPen(INK);
  p.setBrush(FOLDER.darker(140));
  p.drawRect(1, 2, 10, 12);
  p.setBrush(STEEL);
  p.drawRect(4, 1, 4, 2);
  draw_page(p, 6, 5, 8, 9);
}

// A question mark drawn as a hook and a dot in box (no font needed).
void draw_question(QPainter& p, QRectF box) {
  // The render hint, pen and brush are left changed, so callers draw the question mark last.
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = box.width(), h = box.height();
  QPainterPath hook;
  hook.moveTo(box.left() + 0.25 * w, box.top() + 0.32 * h);
  hook.cubicTo(box.left() + 0.25 * w, box.top() + 0.05 * h, box.left() + 0.78 * w, box.top() + 0.05 * h,
               box.left() + 0.75 * w, box.top() + 0.32 * h);
  hook.cubicTo(box.left() + 0.72 * w, box.top() + 0.5 * h, box.left() + 0.5 * w, box.top() + 0.5 * h,
               box.left() + 0.5 * w, box.top() + 0.68 * h);
  // The pen is at least 1.6 wide to stay visible in small boxes: a box 7 wide would give only
  // about 1.17.
  p.setPen(QPen(HELP_BLUE, std::max<qreal>(1.6, w / 6), Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(hook);
  p.setPen(Qt::NoPen);
  p.setBrush(HELP_BLUE);
  // The added 0.4 keeps the dot from vanishing: a box 7 wide gives a radius of about 1.18.
  p.drawEllipse(QPointF(box.left() + 0.5 * w, box.top() + 0.86 * h), w / 9 + 0.4, w / 9 + 0.4);
}

void draw_help(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(HELP_BLUE);
  p.setBrush(QColor(220, 232, 255));
  p.drawEllipse(QRectF(1.5, 0.5, 13, 13));
  draw_question(p, QRectF(4.5, 2.5, 7, 9));
}

void draw_context_help(QPainter& p) {
  QPolygon arrow;
  arrow << QPoint(1, 1) << QPoint(1, 12) << QPoint(4, 9) << QPoint(6, 13) << QPoint(8, 12) << QPoint(6, 8)
        << QPoint(9, 8);
  // The light outline keeps the dark arrow visible on a dark background. It is drawn before
  // draw_question turns antialiasing on, so its edges stay sharp.
  p.setPen(PAPER);
  p.setBrush(INK);
  p.drawPolygon(arrow);
  draw_question(p, QRectF(9, 1, 6, 9));
}

// nullptr means that the command has no picture; toolbar_icon turns that into an empty icon. A new
// picture needs its case here.
painter_fn painter_for(int id) {
  switch (id) {
    case fw::ID_FILE_NEW:
      return draw_new;
    case fw::ID_FILE_OPEN:
      return draw_open;
    case fw::ID_FILE_SAVE:
      return draw_save;
    case fw::ID_EDIT_CUT:
      return draw_cut;
    case fw::ID_EDIT_COPY:
      return draw_copy;
    case fw::ID_EDIT_PASTE:
      return draw_paste;
    case fw::ID_HELP_FINDER:
      return draw_help;
    case fw::ID_CONTEXT_HELP:
      return draw_context_help;
    default:
      return nullptr;
  }
}

// A kestrel's head in profile: slate-blue crown, rust face, the dark
// "moustache" stripe under the eye and a hooked beak.
QPixmap kestrel_head(int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // All coordinates below are on a grid of 64 by 64: at size 16 each unit is a quarter of a pixel,
  // at 128 two pixels.
  p.scale(size / 64.0, size / 64.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(236, 226, 200));
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

  QPainterPath head;
  head.moveTo(14, 58);
  head.cubicTo(8, 40, 12, 16, 32, 12);
  head.cubicTo(44, 10, 52, 18, 54, 26);
  head.lineTo(50, 34);
  head.cubicTo(52, 44, 48, 54, 40, 58);
  head.closeSubpath();
  p.setBrush(QColor(196, 110, 50));
  p.drawPath(head);

  QPainterPath crown;
  crown.moveTo(16, 30);
  crown.cubicTo(18, 18, 28, 12, 38, 13);
  crown.cubicTo(44, 14, 48, 18, 50, 22);
  crown.cubicTo(40, 20, 28, 24, 16, 30);
  p.setBrush(QColor(90, 110, 150));
  p.drawPath(crown);

  QPainterPath beak;
  beak.moveTo(50, 24);
  beak.cubicTo(56, 24, 60, 28, 58, 34);
  beak.lineTo(55, 38);
  beak.lineTo(54, 33);
  beak.lineTo(49, 32);
  beak.closeSubpath();
  p.setBrush(QColor(70, 80, 90));
  p.drawPath(beak);

  QPainterPath stripe;
  stripe.moveTo(38, 32);
  stripe.cubicTo(38, 40, 36, 46, 32, 50);
  stripe.lineTo(36, 50);
  stripe.cubicTo(40, 46, 42, 40, 42, 32);
  stripe.closeSubpath();
  p.setBrush(QColor(50, 45, 45));
  p.drawPath(stripe);

  // The eye comes last, so that it lies over the face, crown and stripe.
  p.setBrush(QColor(250, 210, 80));
  p.drawEllipse(QPointF(40, 27), 5, 5);
  p.setBrush(QColor(20, 20, 20));
  p.drawEllipse(QPointF(40.5, 27), 3, 3);
  return picture;
}

}  // namespace

QIcon toolbar_icon(int id) {
  painter_fn draw = painter_for(id);
  if (draw == nullptr) return QIcon();
  QPixmap picture(TOOLBAR_BUTTON_WIDTH, TOOLBAR_BUTTON_HEIGHT);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  draw(painter);
  // The painter must let go of the pixmap before the icon takes its copy.
  painter.end();
  return QIcon(picture);
}

QIcon application_icon() { return fw::drawn_icon(kestrel_head, {16, 32, 48, 64, 128}); }
