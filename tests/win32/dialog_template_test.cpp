// The dialogs that the tables make on Windows: every control of the setup's
// page tables is there, of its kind, with its text, at its
// place and size in dialog units of the template's font, as the resource
// compiler would have made it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/windows/wide_text.h"
#include "win32/dialog_template.h"

namespace setup_tables {
// The setup's tables, kept apart from what includes the Windows headers.
const fw::dialog_template& page(int id);
}

namespace kestrel_tables {
// The editor's dialogs, kept apart in the same way.
const fw::dialog_template& about();
const fw::dialog_template& open_savegame();
const fw::dialog_template& restore_backup();
}

namespace {

INT_PTR CALLBACK no_handling(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::wstring class_of(fw::control_kind kind) {
  switch (kind) {
    case fw::control_kind::push_button:
    case fw::control_kind::default_button:
      return L"Button";
    case fw::control_kind::label:
    case fw::control_kind::icon:
      return L"Static";
    case fw::control_kind::edit:
      return L"Edit";
    case fw::control_kind::drop_list:
      return L"ComboBox";
    case fw::control_kind::progress_bar:
      return PROGRESS_CLASSW;
    case fw::control_kind::list_view:
      return WC_LISTVIEWW;
  }
  return L"";
}

// As Windows places a template's control: its corner and its size each
// converted from dialog units (not its far corner).
RECT in_pixels(HWND dialog, int x, int y, int width, int height) {
  RECT corner{x, y, width, height};
  MapDialogRect(dialog, &corner);
  return RECT{corner.left, corner.top, corner.left + corner.right, corner.top + corner.bottom};
}

std::wstring text_of(HWND window) {
  wchar_t text[512] = L"";
  GetWindowTextW(window, text, 512);
  return text;
}

class TableDialog : public testing::TestWithParam<const fw::dialog_template*> {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
  }
};

TEST_P(TableDialog, EveryControlOfItsKindTextAndPlace) {
  const fw::dialog_template& table = *GetParam();
  HWND dialog = win32::create_dialog(table, win32::dialog_frame::popup, nullptr, no_handling, 0);
  ASSERT_NE(dialog, nullptr) << GetLastError();
  RECT client;
  GetClientRect(dialog, &client);
  const RECT size = in_pixels(dialog, 0, 0, table.width, table.height);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  EXPECT_EQ(text_of(dialog), to_wide(table.caption != nullptr ? table.caption : ""));
  for (const fw::dialog_control& control : table.controls) {
    if (control.id < 0) continue;
    SCOPED_TRACE("control " + std::to_string(control.id));
    HWND item = GetDlgItem(dialog, control.id);
    ASSERT_NE(item, nullptr);
    wchar_t window_class[64] = L"";
    GetClassNameW(item, window_class, 64);
    EXPECT_STRCASEEQ(to_utf8(window_class).c_str(), to_utf8(class_of(control.kind)).c_str());
    if (control.kind != fw::control_kind::drop_list && control.text != nullptr) {
      EXPECT_EQ(text_of(item), to_wide(control.text));
    }
    RECT place;
    GetWindowRect(item, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    const RECT want = in_pixels(dialog, control.x, control.y, control.width, control.height);
    EXPECT_EQ(place.left, want.left);
    EXPECT_EQ(place.top, want.top);
    EXPECT_EQ(place.right - place.left, want.right - want.left);
    // A closed drop-down list is one line high; the table gives its height open.
    if (control.kind != fw::control_kind::drop_list) {
      EXPECT_EQ(place.bottom - place.top, want.bottom - want.top);
    }
    const LONG_PTR style = GetWindowLongPtrW(item, GWL_STYLE);
    switch (control.kind) {
      case fw::control_kind::default_button:
        EXPECT_EQ(style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        break;
      case fw::control_kind::drop_list:
        EXPECT_EQ(style & 3, CBS_DROPDOWNLIST);
        break;
      case fw::control_kind::label:
        EXPECT_EQ(style & SS_TYPEMASK, control.style & fw::align_right    ? SS_RIGHT
                                       : control.style & fw::align_center ? SS_CENTER
                                                                          : SS_LEFT);
        break;
      default:
        break;
    }
  }
  DestroyWindow(dialog);
}

// A fixed text one line tall shows whole on its line inside the dialog,
// whatever face the system draws the template's font with (Wine's is wider
// than Windows': "Another version of the file:" lost its last word).
TEST_P(TableDialog, FixedOneLineTextsFitTheirLabels) {
  const fw::dialog_template& table = *GetParam();
  HWND dialog = win32::create_dialog(table, win32::dialog_frame::popup, nullptr, no_handling, 0);
  ASSERT_NE(dialog, nullptr) << GetLastError();
  RECT client;
  GetClientRect(dialog, &client);
  HWND item = GetWindow(dialog, GW_CHILD);
  for (const fw::dialog_control& control : table.controls) {
    ASSERT_NE(item, nullptr);
    if (control.kind == fw::control_kind::label && control.id < 0 && control.height <= 9) {
      SCOPED_TRACE(control.text);
      RECT place;
      GetWindowRect(item, &place);
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
      const std::wstring text = text_of(item);
      HDC dc = GetDC(item);
      HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0)));
      SIZE extent{};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
      SelectObject(dc, before);
      ReleaseDC(item, dc);
      EXPECT_LE(extent.cx, place.right - place.left);
      EXPECT_GE(place.left, 0);
      EXPECT_LE(place.right, client.right);
      // Never wrapped below its line.
      EXPECT_EQ(GetWindowLongPtrW(item, GWL_STYLE) & SS_ENDELLIPSIS, SS_ENDELLIPSIS);
    }
    item = GetWindow(item, GW_HWNDNEXT);
  }
  DestroyWindow(dialog);
}

const fw::dialog_template* const TABLES[] = {
    &setup_tables::page(129), &setup_tables::page(130), &setup_tables::page(131),
    &setup_tables::page(132), &setup_tables::page(133),
    &kestrel_tables::about(),  &kestrel_tables::open_savegame(), &kestrel_tables::restore_backup(),
};

INSTANTIATE_TEST_SUITE_P(Programs, TableDialog, testing::ValuesIn(TABLES),
                         [](const testing::TestParamInfo<const fw::dialog_template*>& info) {
                           return "Dialog" + std::to_string(info.param->id) + "_" + std::to_string(info.index);
                         });

}  // namespace
