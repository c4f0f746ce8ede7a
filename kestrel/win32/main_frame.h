// The editor's main window on Windows: the menu, the accelerators, the
// toolbar and the status bar from the program's resource script (made from
// the same tables as the Qt window), the item form in the middle, and the
// commands, which go to the document.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "kestrel/document/kestrel_doc.h"
#include "kestrel/document/window_fit.h"
#include "kestrel/win32/recent_file_menu.h"
#include "win32/object_window.h"

class AllItemsView;
class InstallSearch;
class ItemForm;
struct discovery_options;

class MainFrame : public win32::object_window {
 public:
  MainFrame();
  ~MainFrame();
  MainFrame(const MainFrame&) = delete;
  MainFrame& operator=(const MainFrame&) = delete;

  HWND window() const { return window_; }
  CKestrelDoc& document() { return document_; }

  // Shows the window at a size that fits the form (and All Items) and the
  // screen.
  void show(int how);
  // Handles a message of the program's loop: the accelerators and the
  // form's keyboard. True when it was handled.
  bool translate(MSG& message);

 private:
  LRESULT handle(UINT message, WPARAM w, LPARAM l) override;
  void create_bars();
  void lay_out();
  void on_command(int id);
  void update_menu(HMENU menu);
  void show_prompt(int id);
  // A note in the status bar's first part, until the next prompt.
  void show_note(const std::string& text);
  void show_indicators();
  void update_caption();
  void open_file();
  void toggle_all_items();
  // The window's size, place and frame for what it shows; centred when
  // first shown.
  void fit_to_screen(bool centre);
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
  HWND toolbar_ = nullptr;
  HWND status_ = nullptr;
  HACCEL accelerators_ = nullptr;
  std::unique_ptr<ItemForm> form_;
  // Made when first shown.
  std::unique_ptr<AllItemsView> all_items_;
  // The least the user may make the window.
  window_size least_;
  std::unique_ptr<InstallSearch> search_;
  RecentFileMenu recent_;
};
