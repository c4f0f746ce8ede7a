// setup-pages.exe PAGE [READY]: the background window with one of the wizard's
// pages in front of it (129 Welcome, 130 the install folder, 131 the
// install, 132 the shortcut, 133 the overwrite question, 134 Complete),
// with the Star Chart example's texts, until it is closed: what
// scripts/windows-screenshots takes pictures of. Once the page is drawn the
// file READY is made, so that the picture waits on that and not on time. The pages come from the
// same tables and windows as setup.exe's.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "platform/windows/wide_text.h"
#include "setup/resources/setup_resources.h"
#include "setup/win32/background_window.h"
#include "setup/wizard/install_progress.h"
#include "setup/wizard/wizard_text.h"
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

}  // namespace

int main(int argc, char** argv) {
  const int id = argc > 1 ? std::atoi(argv[1]) : IDD_MESSAGE_PAGE;
  if (!win32::start_window_services()) return 1;
  BackgroundWindow background("Star Chart Application Setup...");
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
