#include "kestrel/gui/restore_backup_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "framework/dialog_template.h"
#include "kestrel/resources/editor_resources.h"

CRestoreBackupDialog::CRestoreBackupDialog(const std::string& savegame_path,
                                           const std::vector<savegame_backup>& backups, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(RESTORE_BACKUP_CAPTION));
  fw::build_controls(this, restore_backup_template());
  auto* intro = qobject_cast<QLabel*>(fw::find_control(this, IDC_BACKUP_INTRO));
  intro->setText(QString::fromStdString(restore_backup_intro(savegame_path)));
  intro->setTextFormat(Qt::PlainText);
  intro->setWordWrap(true);
  intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  list_ = qobject_cast<QTreeWidget*>(fw::find_control(this, IDC_BACKUP_LIST));
  QStringList headings;
  for (const char* heading : restore_backup_columns()) headings << QString::fromLatin1(heading);
  list_->setColumnCount(headings.size());
  list_->setHeaderLabels(headings);
  for (const savegame_backup& backup : backups) {
    auto* row = new QTreeWidgetItem(list_);
    const std::vector<std::string> texts = backup_list_row(backup);
    for (std::size_t column = 0; column < texts.size(); ++column)
      row->setText(static_cast<int>(column), QString::fromStdString(texts[column]));
    row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
  for (int column = 0; column < list_->columnCount(); ++column) list_->resizeColumnToContents(column);
  list_->header()->setStretchLastSection(false);
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));

  auto* restore = qobject_cast<QPushButton*>(fw::find_control(this, IDC_ACCEPT));
  connect(restore, &QPushButton::clicked, this, &QDialog::accept);
  connect(qobject_cast<QPushButton*>(fw::find_control(this, IDC_CANCEL)), &QPushButton::clicked, this,
          &QDialog::reject);
  connect(list_, &QTreeWidget::itemActivated, this, &QDialog::accept);
}

// Without a current row, as in an empty list, currentItem is null and the result -1.
int CRestoreBackupDialog::chosen_row() const { return list_->indexOfTopLevelItem(list_->currentItem()); }
