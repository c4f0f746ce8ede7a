#include "kestrel/win32/main_frame.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "framework/document/commands.h"
#include "framework/document/messages.h"
#include "kestrel/document/box_value.h"
#include "kestrel/resources/editor_resources.h"
#include "kestrel/discovery/backup_all.h"
#include "kestrel/win32/about_box.h"
#include "kestrel/win32/all_items_view.h"
#include "kestrel/win32/install_search.h"
#include "kestrel/win32/item_form.h"
#include "kestrel/win32/open_savegame_dialog.h"
#include "kestrel/win32/restore_backup_dialog.h"
#include "kestrel/win32/savegame_folders.h"
#include "platform/windows/wide_text.h"

using namespace fw;

namespace {

constexpr wchar_t FRAME_CLASS[] = L"KestrelFrame";
constexpr UINT_PTR INDICATOR_TIMER = 1;
constexpr UINT INDICATOR_PERIOD_MS = 250;
// Ends a note in the status bar.
constexpr UINT_PTR NOTE_TIMER = 2;
// The look-up's news for the window's thread.
constexpr UINT INSTALL_SEARCH_NEWS = WM_APP + 1;
// The file looked at again after the editor became the active program.
constexpr UINT LOOK_AT_FILE = WM_APP + 2;
constexpr std::size_t RECENT_FILES = 4;
constexpr int TOOLBAR_BUTTON_WIDTH = 16;
constexpr int TOOLBAR_BUTTON_HEIGHT = 15;
// The toolbar bitmap's background, drawn transparent.
constexpr COLORREF TOOLBAR_MASK = RGB(255, 0, 255);
// The form alone keeps its size; with All Items the window can be resized.
constexpr DWORD FIXED_FRAME = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD SIZING_FRAME = WS_THICKFRAME | WS_MAXIMIZEBOX;

// Whether a child window is meant to be seen, also while the frame itself
// is not yet shown (IsWindowVisible asks of the frame too).
bool shown(HWND child) { return child != nullptr && (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0; }

// The first line of a command's prompt: what the status bar shows.
std::wstring prompt_of(int id) {
  const char* text = editor_string(id);
  if (text == nullptr) return std::wstring();
  std::string prompt = text;
  const std::size_t end = prompt.find('\n');
  return to_wide(end == std::string::npos ? prompt : prompt.substr(0, end));
}

const std::string& application_title() {
  static const std::string title = editor_string(IDS_APP_TITLE);
  return title;
}

// A file name chosen in the system's file dialog, or nothing.
std::optional<std::string> choose_file(HWND owner, bool save, const std::string& suggested) {
  wchar_t path[MAX_PATH * 4] = L"";
  const std::wstring start = to_wide(suggested);
  if (start.size() < std::size(path)) start.copy(path, start.size());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = L"Redguard Savegames (*.sav)\0*.sav\0All Files (*.*)\0*.*\0";
  dialog.lpstrFile = path;
  dialog.nMaxFile = static_cast<DWORD>(std::size(path));
  dialog.lpstrDefExt = L"sav";
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  return to_utf8(path);
}

}  // namespace

MainFrame::MainFrame() : recent_(RECENT_FILES) {
  static const ATOM registered = [] {
    WNDCLASSEXW frame_class{};
    frame_class.cbSize = sizeof frame_class;
    frame_class.lpfnWndProc = object_window::procedure;
    frame_class.hInstance = GetModuleHandleW(nullptr);
    frame_class.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    frame_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frame_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frame_class.lpszMenuName = MAKEINTRESOURCEW(IDR_MAINFRAME);
    frame_class.lpszClassName = FRAME_CLASS;
    return RegisterClassExW(&frame_class);
  }();
  if (registered == 0) return;
  accelerators_ = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
  window_ = CreateWindowExW(WS_EX_ACCEPTFILES, FRAME_CLASS, to_wide(application_title()).c_str(),
                            FIXED_FRAME, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), static_cast<win32::object_window*>(this));
  if (window_ == nullptr) return;
  create_bars();
  form_ = std::make_unique<ItemForm>(window_, document_);
  form_->note = [this](const std::string& text) { show_note(text); };
  document_.on_caption_changed = [this] { update_caption(); };
  document_.on_commands_changed = [this] { update_caption(); };
  document_.choose_save_path = [this](const std::string& suggested) { return choose_file(window_, true, suggested); };
  document_.on_path_recorded = [this](const std::string& path) { recent_.add(path); };
  document_.choose_backup = [this](const std::string& path, const std::vector<savegame_backup>& backups) {
    return choose_backup(window_, path, backups);
  };
  recent_.load();
  search_ = std::make_unique<InstallSearch>(window_, INSTALL_SEARCH_NEWS);
  search_->on_finished = [this] { on_installs_found(); };
  SetTimer(window_, INDICATOR_TIMER, INDICATOR_PERIOD_MS, nullptr);
}

MainFrame::~MainFrame() {
  search_.reset();
  form_.reset();
  if (window_ != nullptr) DestroyWindow(window_);
}

void MainFrame::create_bars() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  toolbar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS,
                             0, 0, 0, 0, window_, nullptr, instance, nullptr);
  SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  HIMAGELIST pictures = ImageList_LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), TOOLBAR_BUTTON_WIDTH, 0,
                                             TOOLBAR_MASK, IMAGE_BITMAP, LR_CREATEDIBSECTION);
  SendMessageW(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pictures));
  std::vector<TBBUTTON> buttons;
  int picture = 0;
  for (int id : toolbar_buttons()) {
    TBBUTTON button{};
    if (id == 0) {
      button.fsStyle = BTNS_SEP;
    } else {
      button.iBitmap = picture++;
      button.idCommand = id;
      button.fsState = TBSTATE_ENABLED;
      button.fsStyle = BTNS_BUTTON;
    }
    buttons.push_back(button);
  }
  SendMessageW(toolbar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);

  status_ = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBT_TOOLTIPS, 0, 0, 0, 0,
                            window_, nullptr, instance, nullptr);
  show_prompt(0);
}

void MainFrame::lay_out() {
  if (toolbar_ == nullptr || status_ == nullptr) return;
  SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
  SendMessageW(status_, WM_SIZE, 0, 0);
  RECT client, bar;
  GetClientRect(window_, &client);
  GetWindowRect(toolbar_, &bar);
  // The indicators at the right, each as wide as its text and a margin.
  HDC dc = GetDC(status_);
  HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(status_, WM_GETFONT, 0, 0)));
  int widths[4];
  int right = client.right - GetSystemMetrics(SM_CXVSCROLL);
  for (int part = 3; part >= 1; --part) {
    widths[part] = right;
    const std::wstring text = prompt_of(ID_INDICATOR_CAPS + part - 1);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    right -= size.cx + 2 * GetSystemMetrics(SM_CXEDGE) * 4;
  }
  widths[0] = right;
  SelectObject(dc, before);
  ReleaseDC(status_, dc);
  SendMessageW(status_, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(widths));
  show_indicators();
  if (form_ == nullptr) return;
  const int top = shown(toolbar_) ? bar.bottom - bar.top : 0;
  SetWindowPos(form_->window(), nullptr, 0, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // All Items beside the form, taking the rest of the window.
  if (all_items_ == nullptr || !shown(all_items_->window())) return;
  RECT form, line;
  GetWindowRect(form_->window(), &form);
  GetWindowRect(status_, &line);
  const int bottom = client.bottom - (shown(status_) ? line.bottom - line.top : 0);
  MoveWindow(all_items_->window(), form.right - form.left, top, client.right - (form.right - form.left),
             std::max<int>(0, bottom - top), TRUE);
}

void MainFrame::show(int how) {
  fit_to_screen(true);
  ShowWindow(window_, how);
  UpdateWindow(window_);
  start_install_search();
}

void MainFrame::start_install_search() {
  // The window is drawn now: the look-up's reading no longer slows it.
  SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Looking for installs..."));
  search_->start(savegame_search());
}

discovery_options MainFrame::savegame_search() {
  discovery_options options;
  options.user_folders = savegame_folders_setting();
  return options;
}

void MainFrame::on_installs_found() {
  const game_discovery& found = search_->result();
  const std::wstring text = found.installs.empty() ? to_wide(nothing_found_summary(found)) : prompt_of(IDS_IDLE_MESSAGE);
  SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // The whole of it, and how to name the folder, where the short line ends.
  std::string why;
  if (found.installs.empty())
    for (const std::string& line : nothing_found_report(found)) why += (why.empty() ? "" : "\n") + line;
  SendMessageW(status_, SB_SETTIPTEXTW, 0, reinterpret_cast<LPARAM>(to_wide(why).c_str()));
}

void MainFrame::open_savegame() {
  const std::string chosen = choose_savegame(window_, *search_, [this](const std::string& folder) {
    add_savegame_folder(folder);
    // Again, with the folder: the look-up begun at the start does not know it.
    start_install_search();
  });
  if (!chosen.empty()) document_.file_open(chosen);
}

void MainFrame::restore_backup() {
  document_.restore_from_backups();
}

void MainFrame::back_up_all() {
  const back_up_all_report report =
      back_up_all_for_user(search_->installs(), document_.backups_kept, document_.daily_backup_days);
  fw::message_box(report.text, report.all_done ? fw::box_icon::information : fw::box_icon::warning);
}

void MainFrame::fit_to_screen(bool centre) {
  const bool table_shown = all_items_ != nullptr && shown(all_items_->window());
  // The form alone is never maximized.
  if (!table_shown && IsZoomed(window_)) ShowWindow(window_, SW_RESTORE);
  // The frame first, so that its borders are measured as they will be; the
  // size grip only where the window can be resized.
  const DWORD style = (static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)) & ~SIZING_FRAME) |
                      (table_shown ? SIZING_FRAME : 0);
  SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(style));
  const LONG bar_style = GetWindowLongW(status_, GWL_STYLE);
  SetWindowLongW(status_, GWL_STYLE, table_shown ? bar_style | SBARS_SIZEGRIP : bar_style & ~SBARS_SIZEGRIP);
  RECT form, bar, line;
  GetWindowRect(form_->window(), &form);
  GetWindowRect(toolbar_, &bar);
  GetWindowRect(status_, &line);
  const int bars = (shown(toolbar_) ? bar.bottom - bar.top : 0) + (shown(status_) ? line.bottom - line.top : 0);
  const window_size table = table_shown ? all_items_->wanted_size() : window_size{};
  const window_size least_table = table_shown ? all_items_->least_size() : window_size{};
  // The form at the left, the table beside it, the bars above and below.
  const auto outer = [&](window_size beside) {
    RECT frame{0, 0, (form.right - form.left) + beside.width,
               std::max<int>(form.bottom - form.top, beside.height) + bars};
    AdjustWindowRectEx(&frame, style, TRUE, WS_EX_ACCEPTFILES);
    return window_size{frame.right - frame.left, frame.bottom - frame.top};
  };
  const window_size wanted = outer(table);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const screen_box room{work.left, work.top, work.right - work.left, work.bottom - work.top};
  RECT now;
  GetWindowRect(window_, &now);
  screen_box current{now.left, now.top, now.right - now.left, now.bottom - now.top};
  if (centre) {
    current.left = room.left + (room.width - wanted.width) / 2;
    current.top = room.top + (room.height - wanted.height) / 2;
  }
  const window_fit fit = fit_editor_window(table_shown, current, wanted, outer(least_table), room);
  least_ = fit.minimum;
  SetWindowPos(window_, nullptr, fit.placed.left, fit.placed.top, fit.placed.width, fit.placed.height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  lay_out();
}

void MainFrame::toggle_all_items() {
  if (all_items_ == nullptr) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(form_->window(), WM_GETFONT, 0, 0));
    all_items_ = std::make_unique<AllItemsView>(window_, document_, font);
    if (all_items_->window() == nullptr) {
      all_items_.reset();
      return;
    }
    all_items_->item_chosen = [this](int index) { form_->go_to_item(index); };
    all_items_->note = [this](const std::string& text) { show_note(text); };
    all_items_->select_item(form_->current_item());
    form_->item_shown = [this](int index) { all_items_->select_item(index); };
  }
  HWND pane = all_items_->window();
  const bool show = !shown(pane);
  if (!show && (GetFocus() == pane || IsChild(pane, GetFocus())))
    SetFocus(GetNextDlgTabItem(form_->window(), nullptr, FALSE));
  ShowWindow(pane, show ? SW_SHOW : SW_HIDE);
  fit_to_screen(false);
}

bool MainFrame::translate(MSG& message) {
  if (accelerators_ != nullptr && TranslateAcceleratorW(window_, accelerators_, &message)) return true;
  if (all_items_ != nullptr && all_items_->translate(message)) return true;
  return form_ != nullptr && IsDialogMessageW(form_->window(), &message);
}

void MainFrame::show_prompt(int id) {
  KillTimer(window_, NOTE_TIMER);
  SendMessageW(status_, SB_SIMPLE, FALSE, 0);
  const std::wstring prompt = prompt_of(id != 0 ? id : IDS_IDLE_MESSAGE);
  SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(prompt.c_str()));
}

void MainFrame::show_note(const std::string& text) {
  // Across the whole bar, over the indicators: the form alone leaves the
  // first part too narrow for a sentence.
  SendMessageW(status_, SB_SIMPLE, TRUE, 0);
  SendMessageW(status_, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(to_wide(text).c_str()));
  SetTimer(window_, NOTE_TIMER, STATUS_NOTE_MS, nullptr);
}

void MainFrame::show_indicators() {
  const int keys[3] = {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};
  for (int part = 1; part <= 3; ++part) {
    const bool on = (GetKeyState(keys[part - 1]) & 1) != 0;
    const std::wstring text = on ? prompt_of(ID_INDICATOR_CAPS + part - 1) : std::wstring();
    SendMessageW(status_, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void MainFrame::update_caption() {
  // The caption marks where the modified mark goes: a star while modified.
  std::string caption = document_.caption(application_title());
  const std::size_t mark = caption.find("[*]");
  if (mark != std::string::npos) caption.replace(mark, 3, document_.is_modified() ? "*" : "");
  SetWindowTextW(window_, to_wide(caption).c_str());
}

void MainFrame::update_menu(HMENU menu) {
  const auto enable = [menu](int id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  enable(ID_EDIT_UNDO, document_.history().can_undo());
  enable(ID_EDIT_REDO, document_.history().can_redo());
  enable(ID_FILE_SAVE, document_.savegame.num_records != 0);
  enable(ID_FILE_SAVE_AS, document_.savegame.num_records != 0);
  enable(ID_FILE_RESTORE_BACKUP, !document_.path().empty());
  recent_.fill(menu);
  CheckMenuItem(menu, ID_VIEW_TOOLBAR, MF_BYCOMMAND | (IsWindowVisible(toolbar_) ? MF_CHECKED : MF_UNCHECKED));
  const bool table_shown = all_items_ != nullptr && shown(all_items_->window());
  CheckMenuItem(menu, ID_VIEW_ALL_ITEMS, MF_BYCOMMAND | (table_shown ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, ID_VIEW_STATUS_BAR, MF_BYCOMMAND | (IsWindowVisible(status_) ? MF_CHECKED : MF_UNCHECKED));
}

void MainFrame::open_file() {
  if (std::optional<std::string> path = choose_file(window_, false, std::string())) document_.file_open(*path);
}

void MainFrame::on_command(int id) {
  // A cell's number typed and not yet entered counts before the command.
  if (all_items_ != nullptr) all_items_->finish_edit();
  switch (id) {
    case ID_FILE_NEW:
      document_.file_new();
      break;
    case ID_FILE_OPEN:
      open_file();
      break;
    case ID_FILE_SAVE:
      document_.file_save();
      break;
    case ID_FILE_SAVE_AS:
      document_.file_save_as();
      break;
    case ID_FILE_OPEN_SAVEGAME:
      open_savegame();
      break;
    case ID_FILE_RESTORE_BACKUP:
      restore_backup();
      break;
    case ID_FILE_BACK_UP_ALL:
      back_up_all();
      break;
    case ID_APP_EXIT:
      PostMessageW(window_, WM_CLOSE, 0, 0);
      break;
    case ID_EDIT_UNDO:
      document_.undo();
      break;
    case ID_EDIT_REDO:
      document_.redo();
      break;
    case ID_APP_ABOUT:
      show_about_box(window_);
      break;
    case ID_VIEW_TOOLBAR:
      ShowWindow(toolbar_, IsWindowVisible(toolbar_) ? SW_HIDE : SW_SHOW);
      fit_to_screen(false);
      break;
    case ID_VIEW_STATUS_BAR:
      ShowWindow(status_, IsWindowVisible(status_) ? SW_HIDE : SW_SHOW);
      fit_to_screen(false);
      break;
    case ID_VIEW_ALL_ITEMS:
      toggle_all_items();
      break;
    default:
      if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST)
        recent_.open(static_cast<std::size_t>(id - ID_FILE_MRU_FIRST),
                     [this](const std::string& path) { return document_.file_open(path); });
      break;
  }
}

LRESULT MainFrame::handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_SIZE:
      lay_out();
      return 0;
    case WM_GETMINMAXINFO:
      if ((GetWindowLongW(window_, GWL_STYLE) & WS_THICKFRAME) != 0) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(l);
        limits->ptMinTrackSize = {least_.width, least_.height};
      }
      return 0;
    case WM_COMMAND:
      on_command(LOWORD(w));
      return 0;
    case WM_INITMENUPOPUP:
      update_menu(reinterpret_cast<HMENU>(w));
      return 0;
    case WM_MENUSELECT:
      // A closed menu leaves the idle text.
      show_prompt(HIWORD(w) == 0xffff && l == 0 ? 0 : LOWORD(w));
      return 0;
    case INSTALL_SEARCH_NEWS:
      search_->take_news();
      return 0;
    case WM_TIMER:
      if (w == INDICATOR_TIMER) show_indicators();
      if (w == NOTE_TIMER) show_prompt(0);
      return 0;
    case WM_DROPFILES: {
      HDROP drop = reinterpret_cast<HDROP>(w);
      wchar_t path[MAX_PATH * 4] = L"";
      if (DragQueryFileW(drop, 0, path, static_cast<UINT>(std::size(path))) != 0) document_.file_open(to_utf8(path));
      DragFinish(drop);
      return 0;
    }
    case WM_ACTIVATEAPP:
      // Back from another program, which may have changed the file: looked
      // at once the activation is through, since a box shown in the middle
      // of it does not get the keyboard.
      if (w != FALSE) PostMessageW(window_, LOOK_AT_FILE, 0, 0);
      break;
    case LOOK_AT_FILE:
      // Not while a box of the editor is open (the window is disabled
      // then): a question of its own, a save's among them, is under way.
      if (IsWindowEnabled(window_)) document_.on_activated();
      return 0;
    case WM_SETFOCUS:
      // The keyboard goes to the form, where the typing is.
      if (form_ != nullptr) SetFocus(GetNextDlgTabItem(form_->window(), nullptr, FALSE));
      return 0;
    case WM_CLOSE:
      if (document_.save_modified()) DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      KillTimer(window_, INDICATOR_TIMER);
      KillTimer(window_, NOTE_TIMER);
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, w, l);
}
