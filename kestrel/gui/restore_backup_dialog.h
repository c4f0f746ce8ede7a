// CRestoreBackupDialog: the backups of the open savegame, newest first, with
// the time each was made and its size; the one chosen is put back. Made
// from the dialog table that kestrel.exe's dialog is made from.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "kestrel/backups.h"

class QTreeWidget;

class CRestoreBackupDialog : public QDialog {
  Q_OBJECT

 public:
  CRestoreBackupDialog(const std::string& savegame_path, const std::vector<savegame_backup>& backups,
                       QWidget* parent = nullptr);

  // The position of the backup chosen (the newest until the user picks
  // another), or -1.
  int chosen_row() const;

  QTreeWidget* list() const { return list_; }

 private:
  QTreeWidget* list_ = nullptr;
};
