#include "kestrel/win32/all_items_view.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "kestrel/document/box_value.h"
#include "kestrel/itemlabels.h"
#include "platform/windows/wide_text.h"
#include "win32/number_box.h"

namespace {

constexpr wchar_t PANE_CLASS[] = L"KestrelAllItems";
constexpr int FILTER_BOX = 1001;
constexpr int NOT_ZERO_BOX = 1002;
constexpr int ITEM_LIST = 1003;
// Posted to the pane when a cell's editor is done, w saying how, l naming
// the editor (one already gone is not ended twice).
constexpr UINT END_EDIT_MESSAGE = WM_APP + 1;
enum edit_end : WPARAM { DROP_NUMBER, KEEP_NUMBER, KEEP_AND_NEXT, KEEP_AND_PREVIOUS };
constexpr UINT_PTR EDITOR_SUBCLASS = 2;
// The room around and between the controls, in pixels.
constexpr int MARGIN = 4;
constexpr int GAP = 6;
// The rows the pane asks room for, and the least it makes do with.
constexpr int WANTED_ROWS = 12;
constexpr int LEAST_ROWS = 4;

SIZE text_size(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

std::wstring window_text(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

AllItemsView::AllItemsView(HWND frame, CKestrelDoc& document, HFONT font) : document_(document) {
  static const ATOM registered = [] {
    WNDCLASSEXW pane_class{};
    pane_class.cbSize = sizeof pane_class;
    pane_class.lpfnWndProc = object_window::procedure;
    pane_class.hInstance = GetModuleHandleW(nullptr);
    pane_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    pane_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    pane_class.lpszClassName = PANE_CLASS;
    return RegisterClassExW(&pane_class);
  }();
  if (registered == 0) return;
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, PANE_CLASS, nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, frame,
                            nullptr, GetModuleHandleW(nullptr), static_cast<win32::object_window*>(this));
  if (window_ == nullptr) return;
  create_controls(font);
  document_.add_view(this);
  document_.add_display(this);
  refill();
}

AllItemsView::~AllItemsView() {
  document_.remove_display(this);
  document_.remove_view(this);
  if (window_ != nullptr) DestroyWindow(window_);
}

void AllItemsView::create_controls(HFONT font) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto child = [&](DWORD extended, const wchar_t* kind, const wchar_t* text, DWORD style, int id) {
    HWND control = CreateWindowExW(extended, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 100, window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
  };
  filter_label_ = child(0, L"STATIC", L"&Filter:", SS_LEFT, -1);
  filter_ = child(WS_EX_CLIENTEDGE, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, FILTER_BOX);
  SendMessageW(filter_, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(L"part of a label"));
  not_zero_ = child(0, L"BUTTON", L"&Not zero", BS_AUTOCHECKBOX | WS_TABSTOP, NOT_ZERO_BOX);
  list_ = child(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, ITEM_LIST);
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);

  // Columns as wide as their widest content: the longest label, the
  // longest 32-bit number.
  HDC dc = GetDC(window_);
  HGDIOBJ before = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  line_height_ = metrics.tmHeight;
  // The index's heading has the room of the sort arrow besides.
  column_widths_[ITEM_INDEX_COLUMN] = text_size(dc, L"Index").cx + 24 + GetSystemMetrics(SM_CXVSCROLL);
  int widest = 0;
  for (const char* label : item_labels) widest = std::max<int>(widest, text_size(dc, to_wide(label)).cx);
  column_widths_[ITEM_LABEL_COLUMN] = widest + 16;
  for (int column = ITEM_FIRST_FIELD_COLUMN; column < ITEM_TABLE_COLUMNS; ++column)
    column_widths_[column] = text_size(dc, L"-2147483648").cx + 12;
  SelectObject(dc, before);
  ReleaseDC(window_, dc);

  for (int column = 0; column < ITEM_TABLE_COLUMNS; ++column) {
    const std::wstring heading = to_wide(item_column_heading(column));
    LVCOLUMNW entry{};
    entry.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    // Numbers stand at the right; the first column cannot.
    entry.fmt = column == ITEM_INDEX_COLUMN || column == ITEM_LABEL_COLUMN ? LVCFMT_LEFT : LVCFMT_RIGHT;
    entry.cx = column_widths_[column];
    entry.pszText = const_cast<wchar_t*>(heading.c_str());
    entry.iSubItem = column;
    SendMessageW(list_, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&entry));
  }
  show_sort_arrow();
}

int AllItemsView::row_height() const {
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  if (!rows_.empty() && SendMessageW(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)))
    return row.bottom - row.top;
  return line_height_ + 4;
}

int AllItemsView::height_without_rows() const {
  RECT header{};
  GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0)), &header);
  const int header_height = std::max<int>(header.bottom - header.top, line_height_ + 8);
  // The filter's line between margins, then the list's heading and frame.
  return 3 * MARGIN + line_height_ + 8 + header_height + 2 * GetSystemMetrics(SM_CYEDGE);
}

window_size AllItemsView::wanted_size() const {
  int width = 0;
  for (int column_width : column_widths_) width += column_width;
  return {2 * MARGIN + width + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE),
          height_without_rows() + WANTED_ROWS * row_height()};
}

window_size AllItemsView::least_size() const {
  // The index and half the label at least, and a few rows.
  return {2 * MARGIN + column_widths_[ITEM_INDEX_COLUMN] + column_widths_[ITEM_LABEL_COLUMN] / 2 +
              GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE),
          height_without_rows() + LEAST_ROWS * row_height()};
}

void AllItemsView::lay_out() {
  RECT client;
  GetClientRect(window_, &client);
  HDC dc = GetDC(window_);
  HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)));
  const int label_width = text_size(dc, L"Filter:").cx + 2;
  const int check_width = text_size(dc, L"Not zero").cx + GetSystemMetrics(SM_CXMENUCHECK) + 2 * GAP;
  SelectObject(dc, before);
  ReleaseDC(window_, dc);
  const int box_height = line_height_ + 8;
  const int width = client.right - client.left;
  MoveWindow(filter_label_, MARGIN, MARGIN + (box_height - line_height_) / 2, label_width, line_height_, TRUE);
  const int box_left = MARGIN + label_width + GAP;
  MoveWindow(filter_, box_left, MARGIN, std::max(0, width - box_left - GAP - check_width - MARGIN), box_height, TRUE);
  MoveWindow(not_zero_, width - MARGIN - check_width, MARGIN, check_width, box_height, TRUE);
  const int list_top = 2 * MARGIN + box_height;
  MoveWindow(list_, MARGIN, list_top, std::max(0, width - 2 * MARGIN),
             std::max(0, static_cast<int>(client.bottom) - list_top - MARGIN), TRUE);
  fit_columns();
}

void AllItemsView::fit_columns() {
  // The label gives up room first (down to half its width), so that the
  // numbers stay in sight; room to spare goes to the last column.
  RECT inside;
  GetClientRect(list_, &inside);
  int others = 0;
  for (int column = 0; column < ITEM_TABLE_COLUMNS; ++column)
    if (column != ITEM_LABEL_COLUMN) others += column_widths_[column];
  const int room = static_cast<int>(inside.right) - others;
  const int full_label = column_widths_[ITEM_LABEL_COLUMN];
  const int label = std::max(full_label / 2, std::min(full_label, room));
  const int last = ITEM_TABLE_COLUMNS - 1;
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, ITEM_LABEL_COLUMN, label);
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, last, column_widths_[last] + std::max(0, room - label));
}

void AllItemsView::refill() {
  end_edit(false);
  const bool editable = document_.has_items();
  for (HWND control : {filter_, not_zero_, list_}) EnableWindow(control, editable);
  item_filter filter;
  filter.text = to_utf8(window_text(filter_));
  filter.not_zero = SendMessageW(not_zero_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  rows_ = item_rows(document_.savegame, filter, sort_column_, ascending_);
  SendMessageW(list_, LVM_SETITEMCOUNT, rows_.size(), LVSICF_NOSCROLL);
  // Fewer rows may need no scroll bar, more rows one: the columns follow.
  fit_columns();
  InvalidateRect(list_, nullptr, FALSE);
  select_item(shown_item_);
}

void AllItemsView::select_item(int index) {
  shown_item_ = index;
  const auto found = std::find(rows_.begin(), rows_.end(), index);
  const int row = found != rows_.end() ? static_cast<int>(found - rows_.begin()) : -1;
  if (row >= 0 && SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == row) {
    SendMessageW(list_, LVM_ENSUREVISIBLE, row, FALSE);
    return;
  }
  selecting_ = true;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  if (row >= 0) {
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    SendMessageW(list_, LVM_ENSUREVISIBLE, row, FALSE);
  }
  selecting_ = false;
}

void AllItemsView::item_changed(int, bool) {
  // A new value may move its row (the sort) or take it out ("Not zero").
  refill();
}

void AllItemsView::show_sort_arrow() {
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  for (int column = 0; column < ITEM_TABLE_COLUMNS; ++column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (column == sort_column_) item.fmt |= ascending_ ? HDF_SORTUP : HDF_SORTDOWN;
    SendMessageW(header, HDM_SETITEMW, column, reinterpret_cast<LPARAM>(&item));
  }
}

void AllItemsView::sort_by(int column) {
  // The same heading again turns the order round.
  ascending_ = column == sort_column_ ? !ascending_ : true;
  sort_column_ = column;
  show_sort_arrow();
  refill();
}

void AllItemsView::begin_edit(int row, int column) {
  end_edit(true);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || item_column_field(column) == nullptr) return;
  SendMessageW(list_, LVM_ENSUREVISIBLE, row, FALSE);
  RECT cell{LVIR_BOUNDS, column, 0, 0};
  if (!SendMessageW(list_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell))) return;
  edit_item_ = rows_[static_cast<std::size_t>(row)];
  edit_column_ = column;
  const std::wstring text = to_wide(item_cell_text(document_.savegame, edit_item_, column));
  editor_ = CreateWindowExW(0, L"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT,
                            cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, list_, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (editor_ == nullptr) return;
  SendMessageW(editor_, WM_SETFONT, SendMessageW(list_, WM_GETFONT, 0, 0), FALSE);
  win32::make_number_box(editor_);
  SetWindowSubclass(editor_, editor_procedure, EDITOR_SUBCLASS, reinterpret_cast<DWORD_PTR>(this));
  SetFocus(editor_);
  SendMessageW(editor_, EM_SETSEL, 0, -1);
}

void AllItemsView::finish_edit() { end_edit(true); }

void AllItemsView::end_edit(bool keep) {
  if (editor_ == nullptr) return;
  HWND editor = editor_;
  editor_ = nullptr;
  const std::string text = to_utf8(window_text(editor));
  // Gone from here on: the focus it loses now ends nothing.
  RemoveWindowSubclass(editor, editor_procedure, EDITOR_SUBCLASS);
  if (GetFocus() == editor) SetFocus(list_);
  DestroyWindow(editor);
  const item_field* field = item_column_field(edit_column_);
  if (!keep || field == nullptr) return;
  // The cell's text converts as a box's does; the edit is one step.
  bool beyond = false;
  const std::int32_t number = box_value(text, &beyond);
  document_.change_value(edit_item_, *field, number);
  document_.seal_edit();
  if (beyond && note) note(clamped_note(number));
}

bool AllItemsView::translate(MSG& message) {
  if (window_ == nullptr || !IsWindowVisible(window_) || (message.hwnd != window_ && !IsChild(window_, message.hwnd)))
    return false;
  return IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT AllItemsView::on_notify(NMHDR* header) {
  if (header->hwndFrom != list_) return 0;
  switch (header->code) {
    case LVN_GETDISPINFOW: {
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
      if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 || item.iItem >= static_cast<int>(rows_.size()) ||
          item.cchTextMax <= 0)
        return 0;
      const std::wstring text =
          to_wide(item_cell_text(document_.savegame, rows_[static_cast<std::size_t>(item.iItem)], item.iSubItem));
      const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
      text.copy(item.pszText, length);
      item.pszText[length] = L'\0';
      return 0;
    }
    case LVN_COLUMNCLICK:
      sort_by(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return 0;
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      const bool chosen = (change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0;
      if (selecting_ || !chosen || change->iItem < 0 || change->iItem >= static_cast<int>(rows_.size())) return 0;
      shown_item_ = rows_[static_cast<std::size_t>(change->iItem)];
      if (item_chosen) item_chosen(shown_item_);
      return 0;
    }
    case NM_DBLCLK: {
      LVHITTESTINFO hit{};
      hit.pt = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
      SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      begin_edit(hit.iItem, hit.iSubItem);
      return 0;
    }
    case LVN_KEYDOWN:
      if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_F2) {
        const int row = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        begin_edit(row, ITEM_FIRST_FIELD_COLUMN);
      }
      return 0;
    default:
      return 0;
  }
}

LRESULT AllItemsView::handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_SIZE:
      lay_out();
      return 0;
    case WM_NOTIFY:
      return on_notify(reinterpret_cast<NMHDR*>(l));
    case WM_COMMAND:
      if ((LOWORD(w) == FILTER_BOX && HIWORD(w) == EN_CHANGE) || (LOWORD(w) == NOT_ZERO_BOX && HIWORD(w) == BN_CLICKED))
        refill();
      return 0;
    case END_EDIT_MESSAGE: {
      if (editor_ == nullptr || reinterpret_cast<HWND>(l) != editor_) return 0;
      const int item = edit_item_;
      const int column = edit_column_ + (w == KEEP_AND_NEXT ? 1 : w == KEEP_AND_PREVIOUS ? -1 : 0);
      end_edit(w != DROP_NUMBER);
      // Tab goes on to the next number of the same item, where it still shows.
      const auto row = std::find(rows_.begin(), rows_.end(), item);
      if ((w == KEEP_AND_NEXT || w == KEEP_AND_PREVIOUS) && row != rows_.end())
        begin_edit(static_cast<int>(row - rows_.begin()), column);
      return 0;
    }
    default:
      return DefWindowProcW(window_, message, w, l);
  }
}

LRESULT CALLBACK AllItemsView::editor_procedure(HWND edit, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                                DWORD_PTR self) {
  auto* view = reinterpret_cast<AllItemsView*>(self);
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DefSubclassProc(edit, message, w, l);
    case WM_KEYDOWN:
      // The editor goes once this message is done with it.
      if (w == VK_RETURN || w == VK_ESCAPE || w == VK_TAB) {
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const edit_end end = w == VK_ESCAPE ? DROP_NUMBER
                             : w == VK_RETURN ? KEEP_NUMBER
                             : back          ? KEEP_AND_PREVIOUS
                                             : KEEP_AND_NEXT;
        PostMessageW(view->window_, END_EDIT_MESSAGE, end, reinterpret_cast<LPARAM>(edit));
        return 0;
      }
      break;
    case WM_CHAR:
      if (w == L'\r' || w == 0x1b || w == L'\t') return 0;
      break;
    case WM_KILLFOCUS:
      PostMessageW(view->window_, END_EDIT_MESSAGE, KEEP_NUMBER, reinterpret_cast<LPARAM>(edit));
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, editor_procedure, EDITOR_SUBCLASS);
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, w, l);
}
