// The setup program's resources as data, the same for every window system:
// its string table, the ids of the pages' controls and the templates of its
// five pages (the message page used by Welcome and Complete, the directory,
// install, shortcut and overwrite pages). The Qt pages and the Win32 ones are
// both made from these tables.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/resources/dialog_table.h"
#include "setup/wizard/wizard.h"

enum setup_resource_id : int {
  IDS_WINDOW_TITLE = 103,  // "setup", the background window's title
  IDS_WINDOW_CLASS = 109,  // "SETUP"
  IDD_MESSAGE_PAGE = 129,
  IDD_DIRECTORY_PAGE = 130,
  IDD_INSTALL_PAGE = 131,
  IDD_SHORTCUT_PAGE = 132,
  IDD_OVERWRITE_PAGE = 133,
  IDC_STATIC = -1,
  IDC_FORWARD = 1000,         // Next >>, Install >>, Continue >>, Finish
  IDC_CANCEL = 1001,
  IDC_MESSAGE = 1002,         // the message page's and the install page's text
  IDC_BROWSE_INSTALL = 1002,  // Browse... of the directory page
  IDC_DIRECTORY_TEXT = 1004,
  IDC_INSTALL_PATH = 1006,
  IDC_PROGRESS = 1007,
  IDC_POSITION = 1008,
  IDC_DESTINATION = 1009,     // the install page's destination
  IDC_SHORTCUT_TEXT = 1009,
  IDC_SHORTCUT_FOLDER = 1010,
  IDC_BROWSE_SHORTCUT = 1012,
  IDC_SKIP_SHORTCUT = 1013,
  IDC_OVERWRITTEN_FILE = 1014,
  IDC_SKIP_FILE = 1015,
  IDC_OVERWRITE = 1016,
  IDC_ABORT = 1017,
  IDC_UPGRADE_NOTE = 1018,    // the directory page's note of an earlier install
};

// The program's icon: group 107 its large form (32 pixels and up), group
// 108 its small one (16 pixels).
enum setup_icon_id : int {
  IDI_SETUP = 107,
  IDI_SETUP_SMALL = 108,
};

// The background window's look, the same on every window system: dark
// blue, the title line in white bold about 30 pixels high at the top left,
// the credit line in grey about 12 pixels high at the bottom right, both
// the margin in from the edges. Colours as 0xRRGGBB.
constexpr unsigned BACKGROUND_RGB = 0x000032;  // RGB(0, 0, 50)
constexpr unsigned TITLE_RGB = 0xffffff;
constexpr unsigned CREDIT_RGB = 0x808080;
constexpr int TITLE_PIXELS = 30;
constexpr int CREDIT_PIXELS = 12;
constexpr int BACKGROUND_MARGIN = 10;

// The string table's text of that id, or null.
const char* setup_string(int id);
// Every entry of the string table, by id.
std::vector<std::pair<int, const char*>> setup_strings();

// The template of the page of that id (IDD_MESSAGE_PAGE ... IDD_OVERWRITE_PAGE);
// the message page for any other id.
const fw::dialog_template& page_template(int id);

// The credit line at the bottom of the background window.
std::string credit_text();

// How the button that ended a page ends it: the first button goes forward;
// Cancel (and Skip on the shortcut page) cancels.
page_end page_answer(int button);

// What the overwrite question's button (or its closing, as Skip) answers.
overwrite_answer overwrite_answer_of(int button);
