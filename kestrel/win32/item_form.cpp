#include "kestrel/win32/item_form.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "kestrel/document/box_value.h"
#include "kestrel/itemlabels.h"
#include "kestrel/resources/editor_resources.h"
#include "kestrel/rgitemrecord.h"
#include "platform/windows/wide_text.h"
#include "win32/dialog_template.h"
#include "win32/number_box.h"

ItemForm::ItemForm(HWND frame, CKestrelDoc& document) : document_(document) {
  window_ = win32::create_dialog(item_form_template(), win32::dialog_frame::child, frame, procedure,
                                 reinterpret_cast<LPARAM>(this));
  HWND list = GetDlgItem(window_, IDC_ITEM_LIST);
  for (const char* label : item_labels) SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(label).c_str()));
  SendMessageW(list, CB_SETCURSEL, 0, 0);
  for (int id : ITEM_FIELD_BOXES) win32::make_number_box(GetDlgItem(window_, id));
  document_.add_view(this);
  document_.add_display(this);
}

ItemForm::~ItemForm() {
  document_.remove_display(this);
  document_.remove_view(this);
  if (window_ != nullptr) DestroyWindow(window_);
}

void ItemForm::enable_controls() {
  const bool editable = document_.has_items();
  for (int id : ITEM_FIELD_BOXES) EnableWindow(GetDlgItem(window_, id), editable);
  for (int id : {IDC_ITEM_LIST, IDC_PREVIOUS, IDC_NEXT}) EnableWindow(GetDlgItem(window_, id), editable);
}

void ItemForm::set_box(int field, std::int32_t value) {
  SetDlgItemTextW(window_, ITEM_FIELD_BOXES[field], std::to_wstring(value).c_str());
}

void ItemForm::show_item() {
  enable_controls();
  CRGItem* shown = document_.savegame.get_item(current_item_);
  updating_ = true;
  for (int field = 0; field < NUM_ITEM_FIELDS; ++field) {
    if (shown == nullptr)
      SetDlgItemTextW(window_, ITEM_FIELD_BOXES[field], L"");
    else
      set_box(field, shown->*item_fields[field].member);
  }
  updating_ = false;
}

void ItemForm::item_changed(int index, bool show) {
  if (index != current_item_) {
    if (show) go_to_item(index);
    return;
  }
  CRGItem* shown = document_.savegame.get_item(current_item_);
  if (shown == nullptr) return;
  // A box whose text already means the value keeps its text and its caret.
  updating_ = true;
  for (int field = 0; field < NUM_ITEM_FIELDS; ++field) {
    wchar_t text[32] = L"";
    GetDlgItemTextW(window_, ITEM_FIELD_BOXES[field], text, 32);
    const std::int32_t value = shown->*item_fields[field].member;
    if (box_value(to_utf8(text)) != value) set_box(field, value);
  }
  updating_ = false;
}

void ItemForm::on_initial_show() {
  current_item_ = 0;
  SendDlgItemMessageW(window_, IDC_ITEM_LIST, CB_SETCURSEL, 0, 0);
  show_item();
  if (item_shown) item_shown(current_item_);
}

void ItemForm::go_to_item(int index) {
  if (index < 0 || index >= NUM_ITEMS) return;
  document_.seal_edit();
  current_item_ = index;
  SendDlgItemMessageW(window_, IDC_ITEM_LIST, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  show_item();
  if (item_shown) item_shown(current_item_);
}

void ItemForm::step(int by) {
  if (document_.savegame.num_records == 0) return;
  go_to_item((current_item_ + by + NUM_ITEMS) % NUM_ITEMS);
}

void ItemForm::on_command(int id, int code) {
  if (code == BN_CLICKED && id == IDC_PREVIOUS) step(-1);
  if (code == BN_CLICKED && id == IDC_NEXT) step(+1);
  if (code == CBN_SELCHANGE && id == IDC_ITEM_LIST)
    go_to_item(static_cast<int>(SendDlgItemMessageW(window_, IDC_ITEM_LIST, CB_GETCURSEL, 0, 0)));
  const int* box = std::find(std::begin(ITEM_FIELD_BOXES), std::end(ITEM_FIELD_BOXES), id);
  if (box == std::end(ITEM_FIELD_BOXES)) return;
  // Leaving a box ends its edit: the next one is a step of its own to undo.
  if (code == EN_KILLFOCUS) document_.seal_edit();
  if (code != EN_CHANGE || updating_ || document_.savegame.get_item(current_item_) == nullptr) return;
  wchar_t text[64] = L"";
  GetDlgItemTextW(window_, id, text, 64);
  const int field = static_cast<int>(box - std::begin(ITEM_FIELD_BOXES));
  bool clamped = false;
  const std::int32_t value = box_value(to_utf8(text), &clamped);
  document_.change_value(current_item_, item_fields[field], value);
  if (!clamped) return;
  // The box shows the number kept, not the one typed, with the caret after it.
  updating_ = true;
  set_box(field, value);
  SendDlgItemMessageW(window_, id, EM_SETSEL, 0x7fffffff, 0x7fffffff);
  updating_ = false;
  if (note) note(clamped_note(value));
}

INT_PTR CALLBACK ItemForm::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, DWLP_USER, l);
    return FALSE;
  }
  auto* self = reinterpret_cast<ItemForm*>(GetWindowLongPtrW(window, DWLP_USER));
  if (self != nullptr && message == WM_COMMAND) {
    self->on_command(LOWORD(w), HIWORD(w));
    return TRUE;
  }
  return FALSE;
}
