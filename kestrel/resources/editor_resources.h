// The editor's resources as data, the same for every window system: its
// ids, the string table, the menu, the accelerators, the toolbar's buttons,
// the dialog templates of the About box and of the item form, the help text
// and the document string. The Qt windows and the Win32 resource script are
// both made from these tables.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/resources/dialog_table.h"
#include "framework/resources/menu_table.h"

enum kestrel_resource_id : int {
  IDR_MAINFRAME = 128,  // menu, accelerators, icon, toolbar, document string
  IDD_ABOUTBOX = 100,
  IDD_KESTREL_FORM = 101,
  IDD_OPEN_SAVEGAME = 102,
  IDD_RESTORE_BACKUP = 103,
  IDS_APP_TITLE = 57344,
  IDS_IDLE_MESSAGE = 57345,
  IDC_STATIC = -1,
  IDC_ACCEPT = 1,  // the system's ids of the buttons that accept and cancel a dialog
  IDC_CANCEL = 2,
  IDC_ITEM_LIST = 1000,
  IDC_PREVIOUS = 1001,
  IDC_NEXT = 1002,
  IDC_TOTAL_LABEL = 1006,
  IDC_TOTAL = 1007,
  IDC_MAX_LABEL = 1008,
  IDC_MAX = 1009,
  IDC_COUNT_LABEL = 1010,
  IDC_COUNT = 1011,
  IDC_UNKNOWN_LABEL = 1012,
  IDC_UNKNOWN = 1013,
  IDC_ABOUT_ICON = 1014,
  IDC_SAVEGAME_HEADING = 1015,
  IDC_SAVEGAME_LIST = 1016,
  IDC_BACKUP_INTRO = 1017,
  IDC_BACKUP_LIST = 1018,
  IDC_ADD_FOLDER = 1019,
  ID_FILE_OPEN_SAVEGAME = 32771,   // File > Open Savegame...
  ID_FILE_RESTORE_BACKUP = 32772,  // File > Restore Backup...
  ID_FILE_BACK_UP_ALL = 32774,     // File > Back Up All Savegames
  ID_VIEW_ALL_ITEMS = 32773,       // View > All Items
};

// The number boxes and their labels of the item fields, in the order of
// item_fields (total, max, count, unknown).
constexpr int ITEM_FIELD_BOXES[] = {IDC_TOTAL, IDC_MAX, IDC_COUNT, IDC_UNKNOWN};

// The string table's text of that id, or null.
const char* editor_string(int id);
// Every entry of the string table, by id.
std::vector<std::pair<int, const char*>> editor_strings();

const fw::dialog_template& about_dialog_template();
// What Shift+F1 and a click on a control of the item form tell about it.
const std::vector<std::pair<int, const char*>>& form_whats_this();
const fw::dialog_template& item_form_template();

// File > Open Savegame...: a heading, the list of installs and their slots
// (columns open_savegame_columns), Add Folder..., Open (IDC_ACCEPT) and
// Cancel (IDC_CANCEL).
const fw::dialog_template& open_savegame_template();
const std::vector<const char*>& open_savegame_columns();
// File > Restore Backup...: what the list is, the backups (columns
// restore_backup_columns), Restore (IDC_ACCEPT) and Cancel (IDC_CANCEL).
const fw::dialog_template& restore_backup_template();
const std::vector<const char*>& restore_backup_columns();
// The text above the backups of the savegame at path.
std::string restore_backup_intro(const std::string& path);
extern const char OPEN_SAVEGAME_CAPTION[];
extern const char RESTORE_BACKUP_CAPTION[];
extern const char RESTORE_BUTTON[];

const std::vector<fw::menu_popup>& main_menu();
const std::vector<fw::accelerator>& main_accelerators();
// The toolbar's buttons: command ids in order, 0 a separator.
const std::vector<int>& toolbar_buttons();
// What Help shows about the program.
const char* help_text();

// The document string of template 128.
const char* document_string_128();
