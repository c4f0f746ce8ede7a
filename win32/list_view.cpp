#include "win32/list_view.h"

#include <commctrl.h>

#include <iterator>

#include "platform/windows/wide_text.h"

namespace win32 {

void set_list_columns(HWND list, const std::vector<std::string>& headings) {
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
  for (std::size_t i = 0; i < headings.size(); ++i) {
    std::wstring text = to_wide(headings[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = text.data();
    column.cx = 60;
    column.iSubItem = static_cast<int>(i);
    SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
}

int add_list_row(HWND list, const std::vector<std::string>& texts, LPARAM tag) {
  std::wstring first = to_wide(texts.empty() ? std::string() : texts.front());
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = ListView_GetItemCount(list);
  item.pszText = first.data();
  item.lParam = tag;
  const int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return row;
  for (std::size_t column = 1; column < texts.size(); ++column) {
    std::wstring text = to_wide(texts[column]);
    LVITEMW cell{};
    cell.iSubItem = static_cast<int>(column);
    cell.pszText = text.data();
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&cell));
  }
  return row;
}

void fit_list_columns(HWND list) {
  HWND header = ListView_GetHeader(list);
  const int columns = header != nullptr ? Header_GetItemCount(header) : 0;
  // The header's own margins beside its text, as the cells have theirs.
  const int margin = 4 * GetSystemMetrics(SM_CXEDGE) + 8;
  for (int column = 0; column < columns; ++column) {
    ListView_SetColumnWidth(list, column, LVSCW_AUTOSIZE);
    wchar_t heading[128] = L"";
    LVCOLUMNW about{};
    about.mask = LVCF_TEXT;
    about.pszText = heading;
    about.cchTextMax = static_cast<int>(std::size(heading));
    SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&about));
    const int wanted = ListView_GetStringWidth(list, heading) + margin;
    if (ListView_GetColumnWidth(list, column) < wanted) ListView_SetColumnWidth(list, column, wanted);
  }
}

int chosen_list_row(HWND list) { return ListView_GetNextItem(list, -1, LVNI_SELECTED); }

LPARAM list_row_tag(HWND list, int row) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return -1;
  return item.lParam;
}

void choose_list_row(HWND list, int row) {
  ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list, row, FALSE);
}

}  // namespace win32
