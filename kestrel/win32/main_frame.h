// The editor's main window on Windows: the menu, the accelerators, the
// toolbar and the status bar from the program's resource script (made from
// the same tables as the Qt window), the item form in the middle, and the
// commands, which go to the document.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "kestrel/document/kestrel_doc.h"
#include "kestrel/win32/recent_file_menu.h"

class InstallSearch;
struct discovery_options;
class ItemForm;

class MainFrame {
 public:
  MainFrame();
  ~MainFrame();
  MainFrame(const MainFrame&) = delete;
  MainFrame& operator=(const MainFrame&) = delete;

  HWND window() const { return window_; }
  CKestrelDoc& document() { return document_; }

  // Shows the window at a size that fits the form and the screen.
  void show(int how);
  // Handles a message of the program's loop: the accelerators and the
  // form's keyboard. True when it was handled.
  bool translate(MSG& message);

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT handle(UINT message, WPARAM w, LPARAM l);
  void create_bars();
  void lay_out();
  void on_command(int id);
  void update_menu(HMENU menu);
  void show_prompt(int id);
  void show_indicators();
  void update_caption();
  void open_file();
  // The look-up for every install, begun once the window is drawn (and
  // again when a folder is added); "Looking for installs..." in the
  // status bar until it ends.
  void start_install_search();
  void on_installs_found();
  // How the installs are looked for: with the folders of the settings.
  static discovery_options savegame_search();
  void open_savegame();
  void restore_backup();
  void back_up_all();

  CKestrelDoc document_;
  HWND window_ = nullptr;
  HWND toolbar_ = nullptr;
  HWND status_ = nullptr;
  HACCEL accelerators_ = nullptr;
  std::unique_ptr<ItemForm> form_;
  std::unique_ptr<InstallSearch> search_;
  RecentFileMenu recent_;
};
