#include "kestrel/resources/editor_resources.h"

#include <map>

#include "framework/document/commands.h"
#include "kestrel/itemfields.h"

using namespace fw;

namespace {

const std::map<int, const char*>& string_table() {
  static const std::map<int, const char*> table = {
      {IDR_MAINFRAME, "Kestrel\n\nsavegame.sav\nsavegame.sav\n.sav\nKestrel.Document\nRedguard Savegame"},
      {IDS_APP_TITLE, "kestrel"},
      {IDS_IDLE_MESSAGE, "For Help, press F1"},
      {ID_FILE_NEW, "Create a new document\nNew"},
      {ID_FILE_OPEN, "Open an existing document\nOpen"},
      {ID_FILE_OPEN_SAVEGAME, "Open a savegame of any install of the game found\nOpen Savegame"},
      {ID_FILE_SAVE, "Save the active document\nSave"},
      {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
      {ID_FILE_RESTORE_BACKUP, "Load a backup that an earlier save made of this savegame\nRestore Backup"},
      {ID_FILE_BACK_UP_ALL, "Back up every savegame of every install found that changed since its last backup\nBack Up All Savegames"},
      {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
      {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
      {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
      {ID_EDIT_UNDO, "Undo the last action\nUndo"},
      {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
      {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
      {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
      {ID_HELP_INDEX, "Opens Help\nHelp Topics"},
      {ID_HELP_FINDER, "List Help topics\nHelp Topics"},
      {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows\nHelp"},
      {ID_HELP, "Display help for current task or command\nHelp"},
      {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
      {ID_VIEW_ALL_ITEMS, "Show or hide the table of all items beside the form\nAll Items"},
      {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
      {ID_INDICATOR_CAPS, "CAP"},
      {ID_INDICATOR_NUM, "NUM"},
      {ID_INDICATOR_SCRL, "SCRL"},
  };
  return table;
}

constexpr char HELP_TEXT[] =
    "Kestrel edits the items of a Redguard savegame.\n"
    "\n"
    "Open a savegame with File Open (Ctrl+O). The game keeps each one in its "
    "savegame folder, in a folder SAVEGAME.NNN that holds SAVEGAME.SAV.\n"
    "\n"
    "Choose an item from the list, or step through the 86 items with Previous "
    "and Next, or type part of its name into the list. The four boxes show "
    "the item's Total, Max, Count and Unknown values; type new numbers into "
    "them. View All Items shows every item in a table beside the form. Edit "
    "Undo (Ctrl+Z) and Redo (Ctrl+Y) step through your changes.\n"
    "\n"
    "Save the file with File Save (Ctrl+S). Every part of the savegame that "
    "Kestrel does not show is written back unchanged. Close the game before "
    "you save, or it may save over your changes.\n"
    "\n"
    "Each save first keeps a backup of the file it replaces; File Restore "
    "Backup loads one of them, which the next save writes back. The first "
    "backup of a savegame, from before its first change, is kept for good. "
    "File Back Up All Savegames backs up every savegame of every install "
    "found.\n"
    "\n"
    "kestrel-cli does the same work in a terminal: kestrel-cli --help.";

}  // namespace

const char* editor_string(int id) {
  auto found = string_table().find(id);
  if (found != string_table().end()) return found->second;
  if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) return "Open this document";
  return nullptr;
}

std::vector<std::pair<int, const char*>> editor_strings() {
  std::vector<std::pair<int, const char*>> entries(string_table().begin(), string_table().end());
  for (int id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id) entries.emplace_back(id, editor_string(id));
  return entries;
}

const char* help_text() { return HELP_TEXT; }

const char* document_string_128() { return string_table().at(IDR_MAINFRAME); }

const dialog_template& about_dialog_template() {
  static const dialog_template about = {
      IDD_ABOUTBOX, "About Kestrel", 235, 55, "MS Sans Serif", 8,
      {
          {IDC_ABOUT_ICON, control_kind::icon, nullptr, 11, 17, 20, 20, style_none},
          {IDC_STATIC, control_kind::label, "Kestrel Version 1.0", 40, 10, 119, 8, style_none},
          {IDC_STATIC, control_kind::label, "Copyright (C) 2026 Tavon", 40, 25, 119, 8, style_none},
          {IDC_STATIC, control_kind::label, "Written by Tavon <kestrel@tavon.example>", 40, 40, 157, 8,
           style_none},
          {1, control_kind::default_button, "OK", 178, 7, 50, 14, style_none},
      }};
  return about;
}

const std::vector<std::pair<int, const char*>>& form_whats_this() {
  static const std::vector<std::pair<int, const char*>> texts = {
      {IDC_ITEM_LIST, "The item on display: one of the 86 kinds of item the player can carry."},
      {IDC_PREVIOUS, "Shows the item before this one; from the first item, the last."},
      {IDC_NEXT, "Shows the item after this one; from the last item, the first."},
      {IDC_TOTAL, "The item's Total value, a whole number."},
      {IDC_MAX, "The item's Max value, a whole number."},
      {IDC_COUNT, "The item's Count value, a whole number."},
      {IDC_UNKNOWN, "The item's fourth value, whose meaning in the game is not known."},
  };
  return texts;
}

const dialog_template& item_form_template() {
  static const dialog_template form = {
      IDD_KESTREL_FORM, nullptr, 188, 67, "MS Sans Serif", 8,
      {
          {IDC_ITEM_LIST, control_kind::drop_list, nullptr, 54, 7, 80, 78, vertical_scroll},
          {IDC_PREVIOUS, control_kind::push_button, "&Previous", 7, 7, 43, 13, style_none},
          {IDC_NEXT, control_kind::push_button, "&Next", 138, 7, 43, 13, style_none},
          {IDC_TOTAL_LABEL, control_kind::label, item_fields[0].label, 8, 32, 24, 8, align_right},
          {IDC_TOTAL, control_kind::edit, nullptr, 34, 30, 51, 12, numbers_only},
          {IDC_MAX_LABEL, control_kind::label, item_fields[1].label, 8, 50, 24, 8, align_right},
          {IDC_MAX, control_kind::edit, nullptr, 34, 48, 51, 12, numbers_only},
          {IDC_COUNT_LABEL, control_kind::label, item_fields[2].label, 103, 32, 24, 8, align_right},
          {IDC_COUNT, control_kind::edit, nullptr, 129, 30, 51, 12, numbers_only},
          {IDC_UNKNOWN_LABEL, control_kind::label, item_fields[3].label, 92, 50, 35, 8, align_right},
          {IDC_UNKNOWN, control_kind::edit, nullptr, 129, 48, 51, 12, numbers_only},
      }};
  return form;
}

const char OPEN_SAVEGAME_CAPTION[] = "Open Savegame";
const char RESTORE_BACKUP_CAPTION[] = "Restore Backup";
const char RESTORE_BUTTON[] = "&Restore";

const dialog_template& open_savegame_template() {
  static const dialog_template dialog = {
      IDD_OPEN_SAVEGAME, OPEN_SAVEGAME_CAPTION, 380, 212, "MS Sans Serif", 8,
      {
          {IDC_SAVEGAME_HEADING, control_kind::label, nullptr, 7, 7, 366, 34, style_none},
          {IDC_SAVEGAME_LIST, control_kind::list_view, nullptr, 7, 44, 366, 142, style_none},
          {IDC_ADD_FOLDER, control_kind::push_button, "&Add Folder...", 7, 191, 60, 14, style_none},
          {IDC_ACCEPT, control_kind::default_button, "&Open", 269, 191, 50, 14, style_none},
          {IDC_CANCEL, control_kind::push_button, "Cancel", 323, 191, 50, 14, style_none},
      }};
  return dialog;
}

const std::vector<const char*>& open_savegame_columns() {
  static const std::vector<const char*> columns = {"Slot", "Saved", "Size", "Loads"};
  return columns;
}

const dialog_template& restore_backup_template() {
  static const dialog_template dialog = {
      IDD_RESTORE_BACKUP, RESTORE_BACKUP_CAPTION, 280, 180, "MS Sans Serif", 8,
      {
          {IDC_BACKUP_INTRO, control_kind::label, nullptr, 7, 7, 266, 34, style_none},
          {IDC_BACKUP_LIST, control_kind::list_view, nullptr, 7, 44, 266, 110, style_none},
          {IDC_ACCEPT, control_kind::default_button, RESTORE_BUTTON, 169, 159, 50, 14, style_none},
          {IDC_CANCEL, control_kind::push_button, "Cancel", 223, 159, 50, 14, style_none},
      }};
  return dialog;
}

const std::vector<const char*>& restore_backup_columns() {
  static const std::vector<const char*> columns = {"Number", "Saved", "Size"};
  return columns;
}

std::string restore_backup_intro(const std::string& path) {
  return "Backups of '" + path +
         "', newest first. The one chosen is loaded in place of the items shown; Save then writes it over the "
         "file.";
}

const std::vector<menu_popup>& main_menu() {
  static const std::vector<menu_popup> menu = {
      {"&File",
       {{ID_FILE_NEW, "&New\tCtrl+N"},
        {ID_FILE_OPEN, "&Open...\tCtrl+O"},
        {ID_FILE_OPEN_SAVEGAME, "Open Sa&vegame..."},
        {ID_FILE_SAVE, "&Save\tCtrl+S"},
        {ID_FILE_SAVE_AS, "Save &As..."},
        {ID_FILE_RESTORE_BACKUP, "Restore &Backup..."},
        {ID_FILE_BACK_UP_ALL, "Back &Up All Savegames"},
        {0, nullptr},
        {ID_FILE_MRU_FIRST, "Recent File"},
        {0, nullptr},
        {ID_APP_EXIT, "E&xit"}}},
      {"&Edit",
       {{ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
        {ID_EDIT_REDO, "&Redo\tCtrl+Y"},
        {0, nullptr},
        {ID_EDIT_CUT, "Cu&t\tCtrl+X"},
        {ID_EDIT_COPY, "&Copy\tCtrl+C"},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V"}}},
      {"&View", {{ID_VIEW_TOOLBAR, "&Toolbar"}, {ID_VIEW_STATUS_BAR, "&Status Bar"}, {0, nullptr},
                 {ID_VIEW_ALL_ITEMS, "&All Items"}}},
      {"&Help",
       {{ID_HELP_INDEX, "Help &Index"},
        {ID_HELP_FINDER, "&Help Contents"},
        {0, nullptr},
        {ID_APP_ABOUT, "&About kestrel..."}}},
  };
  return menu;
}

const std::vector<accelerator>& main_accelerators() {
  static const std::vector<accelerator> keys = {
      {"Ctrl+N", ID_FILE_NEW},        {"Ctrl+O", ID_FILE_OPEN},     {"Ctrl+S", ID_FILE_SAVE},
      {"Ctrl+Z", ID_EDIT_UNDO},       {"Ctrl+X", ID_EDIT_CUT},      {"Ctrl+C", ID_EDIT_COPY},
      {"Ctrl+V", ID_EDIT_PASTE},      {"Alt+Backspace", ID_EDIT_UNDO}, {"Shift+Del", ID_EDIT_CUT},
      {"Ctrl+Ins", ID_EDIT_COPY},     {"Shift+Ins", ID_EDIT_PASTE}, {"F6", ID_NEXT_PANE},
      {"Shift+F6", ID_PREV_PANE},     {"Shift+F1", ID_CONTEXT_HELP}, {"F1", ID_HELP},
      {"Ctrl+Y", ID_EDIT_REDO},       {"Ctrl+Shift+Z", ID_EDIT_REDO},
  };
  return keys;
}

const std::vector<int>& toolbar_buttons() {
  static const std::vector<int> buttons = {ID_FILE_NEW,   ID_FILE_OPEN,   ID_FILE_SAVE, 0,
                                           ID_EDIT_CUT,   ID_EDIT_COPY,   ID_EDIT_PASTE, 0,
                                           ID_HELP_FINDER, ID_CONTEXT_HELP};
  return buttons;
}
