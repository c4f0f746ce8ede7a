#include "kestrel/gui/restore_backup_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "kestrel/resources/editor_resources.h"

CRestoreBackupDialog::CRestoreBackupDialog(const std::string& savegame_path,
                                           const std::vector<savegame_backup>& backups, QWidget* parent)
    : QDialog(parent), list_(new QTreeWidget(this)) {
  setWindowTitle(QString::fromLatin1(RESTORE_BACKUP_CAPTION));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QString::fromStdString(restore_backup_intro(savegame_path)), this);
  intro->setTextFormat(Qt::PlainText);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  list_->setColumnCount(3);
  QStringList headings;
  for (const char* heading : restore_backup_columns()) headings << QString::fromLatin1(heading);
  list_->setHeaderLabels(headings);
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  for (const savegame_backup& backup : backups) {
    auto* row = new QTreeWidgetItem(list_);
    row->setText(0, QString::number(backup.number));
    row->setText(1, QString::fromStdString(backup_listed_time(backup)));
    row->setText(2, backup.size < 0 ? QStringLiteral("?") : QStringLiteral("%1 bytes").arg(backup.size));
    row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
  for (int column = 0; column < list_->columnCount(); ++column) list_->resizeColumnToContents(column);
  list_->header()->setStretchLastSection(false);
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  layout->addWidget(list_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* restore = buttons->addButton(QString::fromLatin1(RESTORE_BUTTON), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  restore->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemActivated, this, &QDialog::accept);
  layout->addWidget(buttons);
  // Wide enough for the columns and the text above them.
  int width = 0;
  for (int column = 0; column < list_->columnCount(); ++column) width += list_->columnWidth(column) + 16;
  resize(std::max(width + 40, 420), sizeHint().height());
}

int CRestoreBackupDialog::chosen_row() const { return list_->indexOfTopLevelItem(list_->currentItem()); }
