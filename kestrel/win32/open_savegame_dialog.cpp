#include "kestrel/win32/open_savegame_dialog.h"

#include <commctrl.h>

#include <ctime>
#include <vector>

#include "kestrel/discovery/install_savegames.h"
#include "kestrel/resources/editor_resources.h"
#include "kestrel/win32/install_search.h"
#include "platform/windows/wide_text.h"
#include "win32/dialog_template.h"
#include "win32/folder_dialog.h"
#include "win32/list_view.h"

namespace {

// A row that names no savegame (an install without any).
constexpr LPARAM NO_FILE = -1;

struct savegame_choice {
  InstallSearch& search;
  const std::function<void(const std::string& folder)>& folder_added;
  std::vector<std::string> files;  // by row tag
  std::string chosen;
  // Where the table puts the heading, and the heading and the list together.
  RECT heading{};
  RECT heading_and_list{};
};

// A control's place in its dialog's client area.
RECT place_of(HWND dialog, int id) {
  RECT place{};
  GetWindowRect(GetDlgItem(dialog, id), &place);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

std::string saved_text(std::time_t when) {
  std::tm local{};
  if (localtime_s(&local, &when) != 0) return std::string();
  char text[32];
  return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) != 0 ? text : std::string();
}

std::string slot_text(int slot) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", slot);
  return text;
}

void update_open_button(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_SAVEGAME_LIST);
  const int row = win32::chosen_list_row(list);
  EnableWindow(GetDlgItem(dialog, IDOK), row >= 0 && win32::list_row_tag(list, row) != NO_FILE);
}

// The list made anew from what the look-up found so far; the row chosen
// stays chosen.
void fill(HWND dialog, savegame_choice& choice) {
  HWND list = GetDlgItem(dialog, IDC_SAVEGAME_LIST);
  std::string chosen;
  const int before = win32::chosen_list_row(list);
  if (before >= 0 && win32::list_row_tag(list, before) != NO_FILE)
    chosen = choice.files[static_cast<std::size_t>(win32::list_row_tag(list, before))];
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(list);
  choice.files.clear();

  const bool looking = choice.search.running();
  game_discovery found;
  if (looking)
    found.installs = choice.search.installs();
  else
    found = choice.search.result();
  const std::vector<install_savegame> savegames = list_install_savegames(found.installs);
  int first = -1, again = -1;
  for (std::size_t index = 0; index < found.installs.size(); ++index) {
    const std::string& folder = found.installs[index].savegame_folder;
    bool any = false;
    for (const install_savegame& save : savegames) {
      if (save.install != index) continue;
      const LPARAM tag = static_cast<LPARAM>(choice.files.size());
      choice.files.push_back(save.slot.path);
      const int row = win32::add_list_row(
          list,
          {folder, slot_text(save.slot.slot), saved_text(save.slot.modified), std::to_string(save.slot.size) + " bytes",
           save.loads ? std::string("Yes") : save.problem},
          tag);
      if (first < 0) first = row;
      if (save.slot.path == chosen) again = row;
      any = true;
    }
    if (!any) win32::add_list_row(list, {folder, "no savegames"}, NO_FILE);
  }
  win32::fit_list_columns(list);
  if (again >= 0 || first >= 0) win32::choose_list_row(list, again >= 0 ? again : first);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  SetDlgItemTextW(dialog, IDC_SAVEGAME_HEADING,
                  to_wide(savegame_list_heading(found, looking, !savegames.empty())).c_str());
  // With nothing to list, the reasons why take the list's room too.
  const bool nothing = found.installs.empty() && !looking;
  const RECT& place = nothing ? choice.heading_and_list : choice.heading;
  MoveWindow(GetDlgItem(dialog, IDC_SAVEGAME_HEADING), place.left, place.top, place.right - place.left,
             place.bottom - place.top, TRUE);
  ShowWindow(list, nothing ? SW_HIDE : SW_SHOW);
  update_open_button(dialog);
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  auto* choice = reinterpret_cast<savegame_choice*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      choice = reinterpret_cast<savegame_choice*>(l);
      SetWindowLongPtrW(dialog, DWLP_USER, l);
      choice->heading = place_of(dialog, IDC_SAVEGAME_HEADING);
      const RECT list = place_of(dialog, IDC_SAVEGAME_LIST);
      UnionRect(&choice->heading_and_list, &choice->heading, &list);
      std::vector<std::string> headings = {"Install"};
      for (const char* heading : open_savegame_columns()) headings.push_back(heading);
      win32::set_list_columns(GetDlgItem(dialog, IDC_SAVEGAME_LIST), headings);
      fill(dialog, *choice);
      // The list follows the look-up while the dialog is open.
      choice->search.on_news = [dialog, choice] { fill(dialog, *choice); };
      SetFocus(GetDlgItem(dialog, IDC_SAVEGAME_LIST));
      return FALSE;
    }
    case WM_NOTIFY: {
      const auto* note = reinterpret_cast<const NMHDR*>(l);
      if (note->idFrom != IDC_SAVEGAME_LIST) return FALSE;
      if (note->code == LVN_ITEMCHANGED) update_open_button(dialog);
      if (note->code == NM_DBLCLK && IsWindowEnabled(GetDlgItem(dialog, IDOK)))
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(w) == IDC_ADD_FOLDER) {
        if (const std::optional<std::string> folder = win32::choose_folder(dialog, "Add Folder", std::string())) {
          choice->folder_added(*folder);
          fill(dialog, *choice);
        }
        // Back to the list, where Enter opens the row chosen (not another
        // folder dialog).
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_SAVEGAME_LIST)), TRUE);
        return TRUE;
      }
      if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
        HWND list = GetDlgItem(dialog, IDC_SAVEGAME_LIST);
        const int row = win32::chosen_list_row(list);
        const LPARAM tag = row >= 0 ? win32::list_row_tag(list, row) : NO_FILE;
        if (LOWORD(w) == IDOK && tag == NO_FILE) return TRUE;
        if (LOWORD(w) == IDOK) choice->chosen = choice->files[static_cast<std::size_t>(tag)];
        choice->search.on_news = nullptr;
        EndDialog(dialog, LOWORD(w));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::string choose_savegame(HWND owner, InstallSearch& search,
                            const std::function<void(const std::string& folder)>& folder_added) {
  savegame_choice choice{search, folder_added, {}, {}};
  win32::run_dialog(open_savegame_template(), owner, procedure, reinterpret_cast<LPARAM>(&choice));
  search.on_news = nullptr;
  return choice.chosen;
}
