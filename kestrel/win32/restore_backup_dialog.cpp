#include "kestrel/win32/restore_backup_dialog.h"

#include <commctrl.h>

#include "kestrel/resources/editor_resources.h"
#include "platform/windows/wide_text.h"
#include "win32/dialog_template.h"
#include "win32/list_view.h"

namespace {

struct restore_choice {
  const std::string& path;
  const std::vector<savegame_backup>& backups;
};

void fill(HWND dialog, const restore_choice& choice) {
  SetDlgItemTextW(dialog, IDC_BACKUP_INTRO, to_wide(restore_backup_intro(choice.path)).c_str());
  HWND list = GetDlgItem(dialog, IDC_BACKUP_LIST);
  win32::set_list_columns(list, {restore_backup_columns().begin(), restore_backup_columns().end()});
  for (std::size_t i = 0; i < choice.backups.size(); ++i)
    win32::add_list_row(list, backup_list_row(choice.backups[i]), static_cast<LPARAM>(i));
  win32::fit_list_columns(list);
  if (!choice.backups.empty()) win32::choose_list_row(list, 0);
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_INITDIALOG:
      fill(dialog, *reinterpret_cast<const restore_choice*>(l));
      SetFocus(GetDlgItem(dialog, IDC_BACKUP_LIST));
      return FALSE;
    case WM_NOTIFY: {
      const auto* note = reinterpret_cast<const NMHDR*>(l);
      // A double click on a row restores it.
      if (note->idFrom == IDC_BACKUP_LIST && note->code == NM_DBLCLK &&
          win32::chosen_list_row(note->hwndFrom) >= 0)
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
        // The row chosen, as its position in the backups; -1 for Cancel.
        HWND list = GetDlgItem(dialog, IDC_BACKUP_LIST);
        const int row = LOWORD(w) == IDOK ? win32::chosen_list_row(list) : -1;
        EndDialog(dialog, row < 0 ? 0 : 1 + static_cast<INT_PTR>(win32::list_row_tag(list, row)));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int choose_backup(HWND owner, const std::string& savegame_path, const std::vector<savegame_backup>& backups) {
  restore_choice choice{savegame_path, backups};
  const INT_PTR ended =
      win32::run_dialog(restore_backup_template(), owner, procedure, reinterpret_cast<LPARAM>(&choice));
  return ended <= 0 ? -1 : static_cast<int>(ended - 1);
}
