// setup-pages.exe PAGE [READY]: the background window with one of the wizard's
// pages in front of it (129 Welcome, 130 the install folder, 131 the
// install, 132 the shortcut, 133 the overwrite question, 134 Complete) or
// one of its boxes (cancel, rollback, error, warning, and the closing texts
// kept and removed), with the Star Chart example's texts, until it is
// closed: what
// scripts/windows-screenshots takes pictures of. Once the page is drawn the
// file READY is made, so that the picture waits on that and not on time. The pages come from the
// same tables and windows as setup.exe's.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/windows/wide_text.h"
#include "setup/resources/setup_resources.h"
#include "setup/win32/background_window.h"
#include "setup/wizard/install_progress.h"
#include "setup/wizard/wizard_text.h"
#include "win32/message_box.h"
#include "win32/page_dialog.h"
#include "win32/program_start.h"

namespace {

constexpr int COMPLETE_PAGE = 134;

void fill(win32::PageDialog& page, int id) {
  switch (id) {
    case IDD_MESSAGE_PAGE:
      page.set_caption(CAPTION_WELCOME);
      page.set_text(IDC_FORWARD, BUTTON_NEXT);
      page.set_text(IDC_MESSAGE,
                    "Welcome to the Star Chart installation program.  This program will install Star Chart "
                    "on your computer.");
      break;
    case IDD_DIRECTORY_PAGE:
      page.set_text(IDC_INSTALL_PATH, "C:\\Users\\player\\AppData\\Local\\Programs\\Star Chart\\");
      break;
    case IDD_INSTALL_PAGE:
      page.set_text(IDC_MESSAGE, "Installing Files...");
      page.set_text(IDC_POSITION, "File 2 of 3 (66% Done)");
      page.set_text(IDC_DESTINATION, "C:\\Users\\player\\AppData\\Local\\Programs\\Star Chart\\data\\stars.txt");
      SendMessageW(page.control(IDC_PROGRESS), PBM_SETRANGE32, 0, progress_range(3));
      SendMessageW(page.control(IDC_PROGRESS), PBM_SETPOS, progress_position(1, 1, 2), 0);
      break;
    case IDD_SHORTCUT_PAGE:
      page.set_text(IDC_SHORTCUT_FOLDER, "Star Chart");
      break;
    case IDD_OVERWRITE_PAGE:
      page.set_text(IDC_OVERWRITTEN_FILE, "C:\\Users\\player\\AppData\\Local\\Programs\\Star Chart\\chart.txt");
      break;
    case COMPLETE_PAGE:
      page.set_caption(CAPTION_COMPLETE);
      page.set_text(IDC_FORWARD, BUTTON_FINISH);
      page.set_text(IDC_MESSAGE, "Star Chart has been successfully installed.");
      page.show_control(IDC_CANCEL, false);
      break;
    default:
      break;
  }
}

struct box_picture {
  const char* name;
  win32::box_kind kind;
  const char* caption;
  std::string text;
};

std::vector<box_picture> box_pictures() {
  setup_config config;
  config.app_title = "Star Chart";
  config.app_email = "stars@example.org";
  config.install_path = "C:\\Users\\player\\AppData\\Local\\Programs\\Star Chart\\";
  const std::string windows = "C:\\Users\\player\\AppData\\Local\\UnInstal\\";
  using win32::box_kind;
  return {
      {"cancel", box_kind::question, CAPTION_CANCEL, CANCEL_QUESTION},
      {"rollback", box_kind::question, CAPTION_SETUP, ROLLBACK_QUESTION},
      {"error", box_kind::error, CAPTION_SETUP_ERROR,
       setup_error_text(DETAIL_LOAD_CONFIG, "The system cannot find the file specified.", config)},
      {"warning", box_kind::warning, CAPTION_SETUP_WARNING, NO_UNINSTALLER_WARNING},
      {"kept", box_kind::information, CAPTION_SETUP,
       closing_message(config, windows + "Star Chart.log", windows + "Star Chart.bat")},
      {"removed", box_kind::information, CAPTION_SETUP, rolled_back_message(config, true, "")},
  };
}

// READY, made once a box of this thread is on the screen; polled on a
// timer, which the box's own message loop runs.
std::wstring box_ready;

BOOL CALLBACK is_box(HWND window, LPARAM found) {
  wchar_t name[16] = L"";
  GetClassNameW(window, name, 16);
  if (IsWindowVisible(window) && std::wcscmp(name, L"#32770") == 0) *reinterpret_cast<bool*>(found) = true;
  return TRUE;
}

void CALLBACK look_for_box(HWND, UINT, UINT_PTR timer, DWORD) {
  bool found = false;
  EnumThreadWindows(GetCurrentThreadId(), is_box, reinterpret_cast<LPARAM>(&found));
  if (!found) return;
  KillTimer(nullptr, timer);
  RedrawWindow(GetDesktopWindow(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  if (!box_ready.empty()) CloseHandle(CreateFileW(box_ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

}  // namespace

int main(int argc, char** argv) {
  const int id = argc > 1 ? std::atoi(argv[1]) : IDD_MESSAGE_PAGE;
  if (!win32::start_window_services()) return 1;
  BackgroundWindow background("Star Chart Application Setup...");
  for (const box_picture& box : box_pictures()) {
    if (argc < 2 || std::strcmp(argv[1], box.name) != 0) continue;
    if (argc > 2) box_ready = to_wide(argv[2]);
    SetTimer(nullptr, 0, 50, look_for_box);
    // Answered, the box comes again: the picture is taken of it as it is.
    for (;;) win32::message_box(background.window(), box.kind, box.caption, box.text);
  }
  win32::PageDialog page(page_template(id == COMPLETE_PAGE ? IDD_MESSAGE_PAGE : id), background.window());
  fill(page, id);
  // Every button leaves the page up: a picture is taken of it as it is.
  page.close_as(IDC_FORWARD);
  page.end_with(IDC_FORWARD);
  page.show();
  GdiFlush();
  if (argc > 2) CloseHandle(CreateFileW(to_wide(argv[2]).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  while (page.wait() != 0) {
  }
  return 0;
}
