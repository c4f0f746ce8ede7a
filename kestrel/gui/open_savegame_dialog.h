// COpenSavegameDialog, File > Open Savegame...: every savegame of every
// install of the game found on this computer, with its install, slot, the
// time it was saved, its size and whether it loads. Open (or a double
// click) takes the chosen one; Add Folder... names a folder that the
// look-up does not reach, kept in the editor's settings. Opened while the
// editor's look-up still runs, it shows the installs found so far under
// "Looking for installs..." and fills in as the look-up goes on. Made from
// the dialog table that kestrel.exe's dialog is made from; a row longer
// than the list is cut, its whole path in its tool tip.
#pragma once

#include <functional>
#include <string>

#include <QDialog>
#include <QRect>
#include <QString>

#include "kestrel/discovery/game_discovery.h"

class CInstallSearch;
class QLabel;
class QPushButton;
class QTreeWidget;

class COpenSavegameDialog : public QDialog {
  Q_OBJECT

 public:
  // Each install is a row of its own, spanning the columns, with its
  // savegames below it.
  enum column { slot_column, saved_column, size_column, loads_column, columns };

  // discover looks for the installs; it runs now (unless search is given)
  // and after a folder is added. search, when given, is the look-up the
  // editor started: its installs are shown, as it finds them when it is
  // still running.
  COpenSavegameDialog(std::function<game_discovery()> discover, QWidget* parent = nullptr,
                      CInstallSearch* search = nullptr);

  // The file of the savegame row chosen, or an empty text.
  std::string chosen_file() const;

  // Asks for the folder that Add Folder... adds; empty: none. Tests replace it.
  std::function<QString(QWidget* parent)> choose_folder;
  // Keeps a folder that Add Folder... added; called before the list is
  // made again.
  std::function<void(const QString& folder)> folder_added;

  QTreeWidget* list() const { return list_; }
  QLabel* heading() const { return heading_; }
  QPushButton* open_button() const { return open_; }
  QPushButton* add_folder_button() const { return add_folder_; }

 private:
  void fill();
  // The list made anew from found; looking: the look-up is still running.
  void show_installs(const game_discovery& found, bool looking);
  // What search has found, as far as it got.
  void follow_search();
  void add_folder();

  std::function<game_discovery()> discover_;
  CInstallSearch* search_ = nullptr;  // until a folder is added
  QLabel* heading_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* add_folder_ = nullptr;
  // Where the table puts the heading and the list.
  QRect heading_place_;
  QRect list_place_;
};
