// The Qt builder of the dialog tables (framework/resources/dialog_table.h):
// build_controls turns such a table into Qt widgets. A control's id becomes
// its widget's object name ("1007"), so that code and tests find controls
// by id.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "framework/resources/dialog_table.h"

class QWidget;

namespace fw {

// The font the dialog is laid out in: the template's face when this system
// has it, else the desktop's own interface font (the faces that templates
// name, "MS Sans Serif" among them, are rarely installed outside Windows).
QFont dialog_font(const dialog_template& dialog);

// Dialog units in pixels of the dialog's font: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth
// of its height, as Windows reckons them.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int x(int units) const;
  int y(int units) const;
  QRect rect(int x, int y, int width, int height) const;
  QSize size(int width, int height) const;

 private:
  int base_width_;
  int base_height_;
};

// Creates the template's controls as children of parent, in table order
// (which is the tab order), each at its place. Parent gets the dialog font
// and the template's size as its fixed size.
void build_controls(QWidget* parent, const dialog_template& dialog);

// The control of that id among parent's children, or null.
QWidget* find_control(const QWidget* parent, int id);

}  // namespace fw
