#include "kestrel/gui/open_savegame_dialog.h"

#include <algorithm>

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontMetrics>
#include <QStyle>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "kestrel/discovery/install_savegames.h"
#include "kestrel/gui/install_search.h"

namespace {

QString text_of(const std::string& text) { return QString::fromStdString(text); }

// A path as people read it: the home folder as "~".
QString shown_path(const std::string& path) {
  const QString text = text_of(path);
  const QString home = QDir::homePath();
  if (home.size() > 1 && text.startsWith(home + QLatin1Char('/')))
    return QLatin1Char('~') + text.mid(home.size());
  return text;
}

// The sources name paths too.
QString shown_source(const std::string& source) {
  QString text = text_of(source);
  const QString home = QDir::homePath();
  if (home.size() > 1) text.replace(home + QLatin1Char('/'), QStringLiteral("~/"));
  return text;
}

// The list keeps each row's file here.
constexpr int FILE_ROLE = Qt::UserRole;

}  // namespace

COpenSavegameDialog::COpenSavegameDialog(std::function<game_discovery()> discover, QWidget* parent,
                                         CInstallSearch* search)
    : QDialog(parent), discover_(std::move(discover)), search_(search) {
  setWindowTitle(QStringLiteral("Open Savegame"));
  choose_folder = [](QWidget* owner) {
    return QFileDialog::getExistingDirectory(owner, QStringLiteral("Add Folder"));
  };

  heading_ = new QLabel(this);
  heading_->setWordWrap(true);
  heading_->setTextFormat(Qt::PlainText);
  list_ = new QTreeWidget(this);
  list_->setColumnCount(columns);
  list_->setHeaderLabels({QStringLiteral("Slot"), QStringLiteral("Saved"), QStringLiteral("Size"),
                          QStringLiteral("Loads")});
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->header()->setStretchLastSection(true);

  auto* buttons = new QDialogButtonBox(this);
  open_ = buttons->addButton(QStringLiteral("&Open"), QDialogButtonBox::AcceptRole);
  add_folder_ = buttons->addButton(QStringLiteral("&Add Folder..."), QDialogButtonBox::ActionRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  open_->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(list_);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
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
  resize(fitting_width(), 340);
}

int COpenSavegameDialog::fitting_width() const {
  // The list's frame, indent and the dialog's margins beside the widest row.
  const int margins = 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + 4 * list_->frameWidth() +
                      4 * fontMetrics().averageCharWidth();
  // Never wider than the screen, so that the buttons stay in reach: a
  // longer install's row is cut, its whole path in its tool tip.
  const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
  const int room = screen != nullptr ? screen->availableGeometry().width() * 9 / 10 : 760;
  return std::min(std::max(760, widest_ + margins), std::max(room, 400));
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
    heading->setText(0, shown_path(install.savegame_folder) + QStringLiteral("   (") +
                            shown_source(install_origin(install)) + QLatin1Char(')'));
    heading->setToolTip(0, text_of(install.savegame_folder + "\n" + install_origin(install)));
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
      row->setToolTip(slot_column, text_of(save.slot.path));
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

  QString heading;
  if (looking)
    heading = QStringLiteral("Looking for installs...");
  else if (found.installs.empty()) {
    // What was looked at, a line each; the last says how to add a folder.
    const std::vector<std::string> why = nothing_found_report(found);
    heading = QStringLiteral("No install of Redguard was found: %1.").arg(text_of(why.front()));
    for (std::size_t line = 1; line < why.size(); ++line) {
      QString text = shown_source(why[line]);
      text[0] = text[0].toUpper();
      heading += QLatin1Char('\n') + text + QLatin1Char('.');
    }
  }
  else if (savegames.empty())
    heading = QStringLiteral("The installs of Redguard found hold no savegames.");
  else
    heading = QStringLiteral("The savegames of every install of Redguard found on this computer:");
  if (!found.passed_over.empty() && !found.installs.empty())
    heading += QStringLiteral(" %1 launcher file(s) could not be read (kestrel-cli where --verbose names them).")
                   .arg(found.passed_over.size());
  if (found.out_of_time && !found.installs.empty())
    heading += QStringLiteral(" The search took too long; some installs may be missing.");
  heading_->setText(heading);

  // Room between the columns, and a list wide enough for each install's
  // whole row.
  for (int column = slot_column; column < loads_column; ++column) {
    list_->resizeColumnToContents(column);
    list_->setColumnWidth(column, list_->columnWidth(column) + 2 * fontMetrics().averageCharWidth());
  }
  widest_ = 0;
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* install = list_->topLevelItem(i);
    widest_ = std::max(widest_, QFontMetrics(install->font(0)).horizontalAdvance(install->text(0)));
  }
  QTreeWidgetItem* again = nullptr;
  for (QTreeWidgetItemIterator row(list_); *row != nullptr && !chosen.empty(); ++row)
    if ((*row)->data(slot_column, FILE_ROLE).toByteArray().toStdString() == chosen) again = *row;
  if (again != nullptr || first != nullptr) list_->setCurrentItem(again != nullptr ? again : first);
  open_->setEnabled(!chosen_file().empty());
  // An install found after the dialog opened may want it wider.
  if (isVisible() && fitting_width() > width()) resize(fitting_width(), height());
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
