#include "kestrel/gui/open_savegame_dialog.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "kestrel/discovery/install_savegames.h"
#include "framework/dialog_template.h"
#include "kestrel/gui/install_search.h"
#include "kestrel/resources/editor_resources.h"
#include "platform/utf8_path.h"

namespace {

QString text_of(const std::string& text) { return QString::fromStdString(text); }

// A path as people read it: in the system's separators, the home folder
// as "~".
QString readable_path(const std::string& path) {
  const QString text = text_of(shown_path(path));
  const QString home = QDir::homePath();
  if (home.size() > 1 && text.startsWith(home + QLatin1Char('/')))
    return QLatin1Char('~') + text.mid(home.size());
  return text;
}

// The sources name paths too.
QString shown_source(const std::string& source) {
  QString text = text_of(source);
  const QString home = QDir::homePath();
  // Replaces the home folder wherever it stands in the text, since a path may follow other words
  // there.
  if (home.size() > 1) text.replace(home + QLatin1Char('/'), QStringLiteral("~/"));
  return text;
}

// The list keeps each row's file here.
constexpr int FILE_ROLE = Qt::UserRole;

}  // namespace

COpenSavegameDialog::COpenSavegameDialog(std::function<game_discovery()> discover, QWidget* parent,
                                         CInstallSearch* search)
    : QDialog(parent), discover_(std::move(discover)), search_(search) {
  setWindowTitle(QString::fromLatin1(OPEN_SAVEGAME_CAPTION));
  choose_folder = [](QWidget* owner) {
    return QFileDialog::getExistingDirectory(owner, QStringLiteral("Add Folder"));
  };

  fw::build_controls(this, open_savegame_template());
  heading_ = qobject_cast<QLabel*>(fw::find_control(this, IDC_SAVEGAME_HEADING));
  heading_->setWordWrap(true);
  heading_->setTextFormat(Qt::PlainText);
  heading_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  list_ = qobject_cast<QTreeWidget*>(fw::find_control(this, IDC_SAVEGAME_LIST));
  heading_place_ = heading_->geometry();
  list_place_ = list_->geometry();
  list_->setColumnCount(columns);
  QStringList headings;
  for (const char* heading : open_savegame_columns()) headings << QString::fromLatin1(heading);
  list_->setHeaderLabels(headings);
  list_->setItemsExpandable(false);
  list_->header()->setStretchLastSection(true);
  open_ = qobject_cast<QPushButton*>(fw::find_control(this, IDC_ACCEPT));
  add_folder_ = qobject_cast<QPushButton*>(fw::find_control(this, IDC_ADD_FOLDER));
  auto* cancel = qobject_cast<QPushButton*>(fw::find_control(this, IDC_CANCEL));

  connect(open_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(add_folder_, &QPushButton::clicked, this, &COpenSavegameDialog::add_folder);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (!chosen_file().empty()) accept();
  });
  connect(list_, &QTreeWidget::currentItemChanged, this,
          [this] { open_->setEnabled(!chosen_file().empty()); });
  if (search_ != nullptr) {
    connect(search_, &CInstallSearch::install_found, this, &COpenSavegameDialog::follow_search);
    connect(search_, &CInstallSearch::finished, this, &COpenSavegameDialog::follow_search);
    follow_search();
  } else {
    fill();
  }
}

std::string COpenSavegameDialog::chosen_file() const {
  const QTreeWidgetItem* row = list_->currentItem();
  return row != nullptr ? row->data(slot_column, FILE_ROLE).toByteArray().toStdString() : std::string();
}

void COpenSavegameDialog::fill() { show_installs(discover_(), false); }

void COpenSavegameDialog::follow_search() {
  if (search_ == nullptr) return;
  if (!search_->running()) {
    show_installs(search_->result(), false);
    return;
  }
  game_discovery so_far;
  so_far.installs = search_->installs();
  show_installs(so_far, true);
}

void COpenSavegameDialog::show_installs(const game_discovery& found, bool looking) {
  // The row chosen stays chosen while rows are added.
  const std::string chosen = chosen_file();
  list_->clear();
  const std::vector<install_savegame> savegames = list_install_savegames(found.installs);
  QTreeWidgetItem* first = nullptr;
  for (std::size_t index = 0; index < found.installs.size(); ++index) {
    const game_install& install = found.installs[index];
    auto* heading = new QTreeWidgetItem(list_);
    heading->setFirstColumnSpanned(true);
    heading->setFlags(Qt::ItemIsEnabled);
    heading->setText(0, readable_path(install.savegame_folder) + QStringLiteral("   (") +
                            shown_source(install_origin(install)) + QLatin1Char(')'));
    heading->setToolTip(0, text_of(shown_path(install.savegame_folder) + "\n" + install_origin(install)));
    QFont bold = heading->font(0);
    bold.setBold(true);
    heading->setFont(0, bold);
    bool any = false;
    for (const install_savegame& save : savegames) {
      if (save.install != index) continue;
      auto* row = new QTreeWidgetItem(heading);
      row->setText(slot_column, QStringLiteral("%1").arg(save.slot.slot, 3, 10, QLatin1Char('0')));
      row->setText(saved_column, QDateTime::fromSecsSinceEpoch(save.slot.modified)
                                     .toString(QStringLiteral("yyyy-MM-dd HH:mm")));
      row->setText(size_column, QStringLiteral("%1 bytes").arg(save.slot.size));
      row->setTextAlignment(size_column, Qt::AlignRight | Qt::AlignVCenter);
      row->setText(loads_column, save.loads ? QStringLiteral("Yes") : text_of(save.problem));
      row->setToolTip(slot_column, text_of(shown_path(save.slot.path)));
      row->setData(slot_column, FILE_ROLE, QByteArray::fromStdString(save.slot.path));
      if (first == nullptr) first = row;
      any = true;
    }
    if (!any) {
      auto* none = new QTreeWidgetItem(heading);
      none->setFirstColumnSpanned(true);
      none->setFlags(Qt::ItemIsEnabled);
      none->setText(0, QStringLiteral("no savegames"));
    }
  }
  list_->expandAll();

  const QString heading = text_of(savegame_list_heading(found, looking, !savegames.empty(), [](const std::string& line) {
    return shown_source(line).toStdString();
  }));
  heading_->setText(heading);
  // With nothing to list, the reasons why take the list's room too.
  const bool nothing = found.installs.empty() && !looking;
  heading_->setGeometry(nothing ? heading_place_.united(list_place_) : heading_place_);
  list_->setVisible(!nothing);

  // Room between the columns, and a list wide enough for each install's
  // whole row.
  for (int column = slot_column; column < loads_column; ++column) {
    list_->resizeColumnToContents(column);
    list_->setColumnWidth(column, list_->columnWidth(column) + 2 * fontMetrics().averageCharWidth());
  }
  QTreeWidgetItem* again = nullptr;
  for (QTreeWidgetItemIterator row(list_); *row != nullptr && !chosen.empty(); ++row)
    if ((*row)->data(slot_column, FILE_ROLE).toByteArray().toStdString() == chosen) again = *row;
  if (again != nullptr || first != nullptr) list_->setCurrentItem(again != nullptr ? again : first);
  open_->setEnabled(!chosen_file().empty());
}

void COpenSavegameDialog::add_folder() {
  const QString folder = choose_folder(this);
  if (folder.isEmpty()) return;
  if (folder_added) folder_added(folder);
  // A look-up of its own, with the folder: the editor's may not know it.
  if (search_ != nullptr) disconnect(search_, nullptr, this, nullptr);
  search_ = nullptr;
  fill();
}
