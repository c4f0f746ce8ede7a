// The Win32 builder of the dialog tables (framework/resources/dialog_table.h):
// the table becomes an in-memory extended dialog template (DLGTEMPLATEEX),
// from which Windows makes the dialog and lays it out in dialog units of
// the template's font, as it does a template from a resource file.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/resources/dialog_table.h"

namespace win32 {

enum class dialog_frame {
  popup,  // a dialog box of its own, with a caption and a close box
  child,  // a form that fills a window's client area
};

// The template's words, ready for CreateDialogIndirectParamW and
// DialogBoxIndirectParamW (the vector's storage is suitably aligned).
std::vector<WORD> dialog_template_memory(const fw::dialog_template& dialog, dialog_frame frame);

// A modeless dialog made from the table, or null with GetLastError's reason.
HWND create_dialog(const fw::dialog_template& dialog, dialog_frame frame, HWND owner, DLGPROC procedure,
                   LPARAM parameter);

// A modal dialog made from the table; the value EndDialog gave, or -1.
INT_PTR run_dialog(const fw::dialog_template& dialog, HWND owner, DLGPROC procedure, LPARAM parameter);

}  // namespace win32
