#include "win32/dialog_template.h"

#include <commctrl.h>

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
      const DWORD one_line = control.id >= 0 && control.height <= ONE_LINE_HEIGHT ? SS_PATHELLIPSIS : 0;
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
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()),
                                    owner, procedure, parameter);
}

INT_PTR run_dialog(const fw::dialog_template& dialog, HWND owner, DLGPROC procedure, LPARAM parameter) {
  const std::vector<WORD> memory = dialog_template_memory(dialog, dialog_frame::popup);
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()),
                                 owner, procedure, parameter);
}

}  // namespace win32
