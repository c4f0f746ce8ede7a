// Dialogs described as data, the way a resource file describes them: each
// control with its id, kind, text, position and size in dialog units.
// build_controls turns such a table into Qt widgets. A control's id becomes
// its widget's object name ("1007"), so that code and tests find controls
// by id.
#pragma once

#include <vector>

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace fw {

enum class control_kind {
  push_button,
  default_button,  // the button that Enter presses
  label,
  edit,            // a single-line edit box with a border
  drop_list,       // a drop-down list to choose from, not typed into
  icon,            // a picture; the owner sets it by id
  progress_bar,    // a bar with a border that fills as work goes on
};

enum control_style : unsigned {
  style_none = 0,
  align_right = 1u << 0,
  align_center = 1u << 1,
  numbers_only = 1u << 2,  // an edit box that takes only digits from the keyboard
  vertical_scroll = 1u << 3,
};

struct dialog_control {
  int id;
  control_kind kind;
  const char* text;  // for a drop-down list, its first entry or null
  int x, y, width, height;
  unsigned style;
};

struct dialog_template {
  int id;
  const char* caption;  // null for a form that fills a window
  int width, height;
  const char* font;  // the face named by the template
  int point_size;
  std::vector<dialog_control> controls;
};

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
