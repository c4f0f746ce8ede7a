// Dialogs described as data, the way a resource file describes them: each
// control with its id, kind, text, position and size in dialog units. The
// same table makes the Qt window (framework/dialog_template.h) and the Win32
// one (win32/dialog_template.h), so that a layout is written once.
#pragma once

#include <vector>

namespace fw {

enum class control_kind {
  push_button,
  default_button,  // the button that Enter presses
  label,
  edit,            // a single-line edit box with a border
  drop_list,       // a drop-down list to choose from, not typed into
  icon,            // a picture; the owner sets it by id
  progress_bar,    // a bar with a border that fills as work goes on
  list_view,       // rows of columns under a header, one row chosen; the owner fills it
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

}  // namespace fw
