#include "win32/dialog_template.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "platform/windows/wide_text.h"

namespace win32 {

namespace {

// The predefined window classes' atoms, as a template names them.
constexpr WORD BUTTON_CLASS = 0x0080;
constexpr WORD EDIT_CLASS = 0x0081;
constexpr WORD STATIC_CLASS = 0x0082;
constexpr WORD COMBO_BOX_CLASS = 0x0085;

// The tallest label that holds one line of an 8-point dialog font, in
// dialog units (a line is 8).
constexpr int ONE_LINE_HEIGHT = 9;

// The room the tables leave between a dialog's edge and its controls, in
// dialog units.
constexpr int DIALOG_MARGIN = 7;

// A label of fixed text (no id) one line tall.
bool fixed_one_line_label(const fw::dialog_control& control) {
  return control.kind == fw::control_kind::label && control.id < 0 && control.height <= ONE_LINE_HEIGHT;
}

class TemplateWriter {
 public:
  void word(WORD value) { words_.push_back(value); }
  void dword(DWORD value) {
    word(LOWORD(value));
    word(HIWORD(value));
  }
  void text(const std::wstring& value) {
    for (wchar_t c : value) word(static_cast<WORD>(c));
    word(0);
  }
  // A class or resource named by its atom: 0xFFFF, then the number.
  void ordinal(WORD value) {
    word(0xffff);
    word(value);
  }
  // Items start on a DWORD boundary.
  void align() {
    if (words_.size() % 2 != 0) word(0);
  }
  std::vector<WORD> take() { return std::move(words_); }

 private:
  std::vector<WORD> words_;
};

DWORD control_style(const fw::dialog_control& control) {
  DWORD style = WS_CHILD | WS_VISIBLE;
  switch (control.kind) {
    case fw::control_kind::push_button:
      return style | WS_TABSTOP | BS_PUSHBUTTON;
    case fw::control_kind::default_button:
      return style | WS_TABSTOP | BS_DEFPUSHBUTTON;
    case fw::control_kind::label: {
      // A label of the owner's texts (it has an id) one line tall keeps to
      // its line: a text too long for it (a path, most often) loses
      // characters in its middle, as on Linux, rather than wrapping out of
      // sight.
      // A fixed text is widened to fit (fit_fixed_labels); one that still
      // does not fit ends in an ellipsis rather than wrapping below.
      const DWORD one_line = fixed_one_line_label(control)                          ? SS_ENDELLIPSIS
                             : control.id >= 0 && control.height <= ONE_LINE_HEIGHT ? SS_PATHELLIPSIS
                                                                                     : 0;
      if (control.style & fw::align_right) return style | one_line | SS_RIGHT;
      if (control.style & fw::align_center) return style | one_line | SS_CENTER;
      return style | one_line | SS_LEFT;
    }
    case fw::control_kind::edit:
      // Digits only is the front-end's: it also lets one leading minus in.
      return style | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    case fw::control_kind::drop_list:
      return style | WS_TABSTOP | CBS_DROPDOWNLIST | (control.style & fw::vertical_scroll ? WS_VSCROLL : 0);
    case fw::control_kind::icon:
      return style | SS_ICON | SS_CENTERIMAGE;
    case fw::control_kind::progress_bar:
      return style | WS_BORDER;
    case fw::control_kind::list_view:
      return style | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  }
  return style;
}

void write_class(TemplateWriter& out, fw::control_kind kind) {
  switch (kind) {
    case fw::control_kind::push_button:
    case fw::control_kind::default_button:
      out.ordinal(BUTTON_CLASS);
      return;
    case fw::control_kind::label:
    case fw::control_kind::icon:
      out.ordinal(STATIC_CLASS);
      return;
    case fw::control_kind::edit:
      out.ordinal(EDIT_CLASS);
      return;
    case fw::control_kind::drop_list:
      out.ordinal(COMBO_BOX_CLASS);
      return;
    case fw::control_kind::progress_bar:
      out.text(PROGRESS_CLASSW);
      return;
    case fw::control_kind::list_view:
      out.text(WC_LISTVIEWW);
      return;
  }
}

RECT place_in(HWND dialog, HWND child) {
  RECT place;
  GetWindowRect(child, &place);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// How wide the label's font draws its text, in pixels.
int text_width(HWND label) {
  const int length = GetWindowTextLengthW(label);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(label, text.data(), length + 1);
  HDC dc = GetDC(label);
  HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
  SelectObject(dc, before);
  ReleaseDC(label, dc);
  return extent.cx;
}

// The tables are laid out for Windows' fonts; another system's face of the
// same name can draw a fixed one-line text wider than its label. Such a
// label grows on its free side (the right for a text aligned left, the left
// for one aligned right, both for a centred one) as far as the dialog's
// margin or the next control on its line allows.
void fit_fixed_labels(HWND dialog, const fw::dialog_template& table) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  // A dialog makes its controls in the template's order.
  if (children.size() != table.controls.size()) return;
  RECT client;
  GetClientRect(dialog, &client);
  RECT margin{DIALOG_MARGIN, 0, 0, 0};
  MapDialogRect(dialog, &margin);
  for (std::size_t index = 0; index < children.size(); ++index) {
    const fw::dialog_control& control = table.controls[index];
    if (!fixed_one_line_label(control)) continue;
    RECT place = place_in(dialog, children[index]);
    const int missing = text_width(children[index]) - (place.right - place.left);
    if (missing <= 0) continue;
    LONG leftmost = margin.left;
    LONG rightmost = client.right - margin.left;
    for (std::size_t other = 0; other < children.size(); ++other) {
      const RECT beside = place_in(dialog, children[other]);
      if (other == index || beside.bottom <= place.top || beside.top >= place.bottom) continue;
      if (beside.left >= place.right) rightmost = std::min(rightmost, beside.left);
      if (beside.right <= place.left) leftmost = std::max(leftmost, beside.right);
    }
    if (control.style & fw::align_right) {
      place.left = std::max(leftmost, place.left - missing);
    } else if (control.style & fw::align_center) {
      place.left = std::max(leftmost, place.left - (missing + 1) / 2);
      place.right = std::min(rightmost, place.right + (missing + 1) / 2);
    } else {
      place.right = std::min(rightmost, place.right + missing);
    }
    MoveWindow(children[index], place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
  }
}

}  // namespace

std::vector<WORD> dialog_template_memory(const fw::dialog_template& dialog, dialog_frame frame) {
  const DWORD style = frame == dialog_frame::popup
                          ? DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU
                          : DS_SETFONT | DS_CONTROL | WS_CHILD | WS_VISIBLE;
  TemplateWriter out;
  out.word(1);       // the extended template's version
  out.word(0xffff);  // and its mark
  out.dword(0);      // help id
  out.dword(frame == dialog_frame::child ? WS_EX_CONTROLPARENT : 0);
  out.dword(style);
  out.word(static_cast<WORD>(dialog.controls.size()));
  out.word(0);
  out.word(0);
  out.word(static_cast<WORD>(dialog.width));
  out.word(static_cast<WORD>(dialog.height));
  out.word(0);  // no menu
  out.word(0);  // the dialog class
  out.text(to_wide(dialog.caption != nullptr ? dialog.caption : ""));
  out.word(static_cast<WORD>(dialog.point_size));
  out.word(FW_NORMAL);
  out.word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // not italic; the character set
  out.text(to_wide(dialog.font != nullptr ? dialog.font : "MS Shell Dlg"));
  for (const fw::dialog_control& control : dialog.controls) {
    out.align();
    out.dword(0);  // help id
    out.dword(control.kind == fw::control_kind::edit ? WS_EX_CLIENTEDGE : 0);
    out.dword(control_style(control));
    out.word(static_cast<WORD>(control.x));
    out.word(static_cast<WORD>(control.y));
    out.word(static_cast<WORD>(control.width));
    out.word(static_cast<WORD>(control.height));
    out.dword(static_cast<DWORD>(control.id));
    write_class(out, control.kind);
    // A drop-down list's first entry is added by its owner, not its title.
    const bool titled = control.text != nullptr && control.kind != fw::control_kind::drop_list;
    out.text(to_wide(titled ? control.text : ""));
    out.word(0);  // no creation data
  }
  return out.take();
}

HWND create_dialog(const fw::dialog_template& dialog, dialog_frame frame, HWND owner, DLGPROC procedure,
                   LPARAM parameter) {
  const std::vector<WORD> memory = dialog_template_memory(dialog, frame);
  HWND made = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                         reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()), owner, procedure,
                                         parameter);
  if (made != nullptr) fit_fixed_labels(made, dialog);
  return made;
}

INT_PTR run_dialog(const fw::dialog_template& dialog, HWND owner, DLGPROC procedure, LPARAM parameter) {
  const std::vector<WORD> memory = dialog_template_memory(dialog, dialog_frame::popup);
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()),
                                 owner, procedure, parameter);
}

}  // namespace win32
