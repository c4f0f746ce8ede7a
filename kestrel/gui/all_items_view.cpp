#include "kestrel/gui/all_items_view.h"

#include <algorithm>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "framework/number_box.h"
#include "kestrel/gui/kestrel_view.h"
#include "kestrel/itemfields.h"
#include "kestrel/itemlabels.h"

const char ALL_ITEMS_TITLE[] = "All Items";

namespace {

// A table that asks for room for all its columns and a dozen rows, and
// makes do with much less in a small window.
class item_table_view : public QTableView {
 public:
  using QTableView::QTableView;
  QSize preferred;
  QSize sizeHint() const override { return preferred.isValid() ? preferred : QTableView::sizeHint(); }
};

// The number cells are edited in a number box, under the form's rules.
class number_delegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The view owns the editor through parent. The two methods below cast it back to QLineEdit, so
  // whatever is created here must be one.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    return new fw::NumberBox(parent);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
  }
  // The text is passed on unconverted, so that the model alone applies the number rules and can
  // tell when a value was out of range.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
  }
};

// The rows and their order as the item table decides them.
class item_filter_model : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void set(const QString& text, bool not_zero) {
    filter_ = {text.toStdString(), not_zero};
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex&) const override {
    const CRGSaveGame* savegame = items()->savegame();
    return savegame != nullptr && filter_.keeps(*savegame, row);
  }
  // The proxy asks with the two swapped for a descending sort.
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    const CRGSaveGame* savegame = items()->savegame();
    return savegame != nullptr && item_sorts_before(*savegame, left.column(), true, left.row(), right.row());
  }

 private:
  const item_table_model* items() const { return static_cast<const item_table_model*>(sourceModel()); }
  item_filter filter_;
};

}  // namespace

item_table_model::item_table_model(QObject* parent) : QAbstractTableModel(parent) {}

void item_table_model::set_document(CKestrelDoc* document) {
  // rowCount depends on document_, so the pointer may change only between these two calls;
  // otherwise the filter and the table would keep indexes for rows that are gone.
  beginResetModel();
  document_ = document;
  endResetModel();
}

void item_table_model::reset() {
  beginResetModel();
  endResetModel();
}

// Only the field columns are announced, as an item's index and label stay the same. Numbers
// outside 0 to NUM_ITEMS - 1 are ignored.
void item_table_model::item_changed(int index) {
  if (index < 0 || index >= NUM_ITEMS) return;
  emit dataChanged(this->index(index, FIRST_FIELD_COLUMN), this->index(index, columnCount() - 1));
}

int item_table_model::rowCount(const QModelIndex& parent) const {
  // A valid parent means a cell, and cells have no children in a table. Without a document or its
  // items the table is empty.
  return parent.isValid() || document_ == nullptr || !document_->has_items() ? 0 : NUM_ITEMS;
}

int item_table_model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ITEM_TABLE_COLUMNS;
}

QVariant item_table_model::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || document_ == nullptr) return QVariant();
  const int row = index.row();
  if (role == Qt::TextAlignmentRole && index.column() != LABEL_COLUMN)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role == Qt::DisplayRole) return QString::fromStdString(item_cell_text(document_->savegame, row, index.column()));
  // A number cell's editor starts from its value.
  if (role == Qt::EditRole && item_column_field(index.column()) != nullptr)
    return item_field_value(document_->savegame, row, *item_column_field(index.column()));
  return QVariant();
}

QVariant item_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  if (section < 0 || section >= columnCount()) return QVariant();
  return QString::fromStdString(item_column_heading(section));
}

Qt::ItemFlags item_table_model::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() >= FIRST_FIELD_COLUMN) flags |= Qt::ItemIsEditable;
  return flags;
}

bool item_table_model::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || document_ == nullptr || index.column() < FIRST_FIELD_COLUMN) return false;
  // The cell's text converts as a box's does; the edit is one step.
  bool beyond = false;
  const std::int32_t number = box_value(value.toString().toStdString(), &beyond);
  document_->change_value(index.row(), *item_column_field(index.column()), number);
  document_->seal_edit();
  if (beyond) emit clamped(number);
  return true;
}

CAllItemsView::CAllItemsView(QWidget* parent)
    : QWidget(parent),
      model_(new item_table_model(this)),
      filtered_(new item_filter_model(this)),
      filter_(new QLineEdit(this)),
      not_zero_(new QCheckBox(QStringLiteral("&Not zero"), this)),
      table_(new item_table_view(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* filters = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("&Filter:"), this);
  label->setBuddy(filter_);
  filter_->setPlaceholderText(QStringLiteral("part of a label"));
  filters->addWidget(label);
  filters->addWidget(filter_, 1);
  filters->addWidget(not_zero_);
  layout->addLayout(filters);
  layout->addWidget(table_, 1);

  connect(model_, &item_table_model::clamped, this, [this](int kept) { show_status_note(this, clamped_text(kept)); });
  auto refilter = [this] {
    static_cast<item_filter_model*>(filtered_)->set(filter_->text(), not_zero_->isChecked());
  };
  connect(filter_, &QLineEdit::textChanged, this, refilter);
  connect(not_zero_, &QCheckBox::toggled, this, refilter);
  update_enabled();
}

void CAllItemsView::showEvent(QShowEvent* event) {
  // The dock starts hidden: the table is laid out when it is first shown,
  // not while the editor starts.
  if (!table_ready_) set_up_table();
  QWidget::showEvent(event);
}

void CAllItemsView::set_up_table() {
  table_ready_ = true;
  filter_->setClearButtonEnabled(true);
  filtered_->setSourceModel(model_);
  table_->setModel(filtered_);
  table_->setItemDelegate(new number_delegate(table_));
  table_->setSortingEnabled(true);
  table_->sortByColumn(item_table_model::INDEX_COLUMN, Qt::AscendingOrder);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  // Columns as wide as their widest content, rows one line high, and room
  // for a dozen rows: the window fits itself around the table.
  const QFontMetrics metrics(font());
  table_->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
  table_->setColumnWidth(item_table_model::INDEX_COLUMN, metrics.horizontalAdvance(QStringLiteral("Index")) + 24);
  int widest = 0;
  for (const char* item : item_labels) widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(item)));
  table_->setColumnWidth(item_table_model::LABEL_COLUMN, widest + 16);
  int width = table_->columnWidth(item_table_model::INDEX_COLUMN) + table_->columnWidth(item_table_model::LABEL_COLUMN);
  for (int field = 0; field < NUM_ITEM_FIELDS; ++field) {
    const int column = item_table_model::FIRST_FIELD_COLUMN + field;
    table_->setColumnWidth(column, metrics.horizontalAdvance(QStringLiteral("-2147483648")) + 12);
    width += table_->columnWidth(column);
  }
  table_->horizontalHeader()->setStretchLastSection(true);
  const int scroll_bar = table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
  const int frame = 2 * table_->frameWidth();
  const int header = table_->horizontalHeader()->sizeHint().height();
  static_cast<item_table_view*>(table_)->preferred =
      QSize(width + scroll_bar + frame, header + 12 * (metrics.height() + 6) + frame);
  // The index and the label at least, and a few rows.
  table_->setMinimumSize(table_->columnWidth(item_table_model::INDEX_COLUMN) +
                             table_->columnWidth(item_table_model::LABEL_COLUMN) / 2 + scroll_bar + frame,
                         header + 4 * (metrics.height() + 6) + frame);

  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (selecting_ || !current.isValid() || !item_chosen) return;
            item_chosen(filtered_->mapToSource(current).row());
          });
  if (shown_item_ >= 0) select_item(shown_item_);
}

// Unregisters the view, so the document keeps no pointer to it. The model and widgets are still
// alive here, as QWidget deletes its children later.
CAllItemsView::~CAllItemsView() { attach(nullptr); }

// Moves the view to another document, or to none with nullptr. The old document must still exist,
// since the view is removed from its lists first.
void CAllItemsView::attach(CKestrelDoc* document) {
  if (document_ != nullptr) {
    document_->remove_display(this);
    document_->remove_view(this);
  }
  document_ = document;
  if (document_ != nullptr) {
    document_->add_display(this);
    document_->add_view(this);
  }
  model_->set_document(document_);
  update_enabled();
}

void CAllItemsView::item_changed(int index, bool) {
  model_->item_changed(index);
  // A value that now passes or fails "Not zero" moves the row in or out.
  if (not_zero_->isChecked()) static_cast<item_filter_model*>(filtered_)->set(filter_->text(), true);
}

// A reset, not a change of cells, is needed because the number of rows may go from 0 to NUM_ITEMS.
// It also clears the table's selection.
void CAllItemsView::on_initial_show() {
  model_->reset();
  update_enabled();
}

void CAllItemsView::on_refresh() {
  model_->reset();
  update_enabled();
}

void CAllItemsView::select_item(int index) {
  shown_item_ = index;
  if (!table_ready_) return;
  const QModelIndex shown = filtered_->mapFromSource(model_->index(index, item_table_model::INDEX_COLUMN));
  if (!shown.isValid()) return;
  selecting_ = true;
  table_->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  table_->scrollTo(shown);
  selecting_ = false;
}

// The controls are usable only while there are items, so this must run after each change of
// document or its contents.
void CAllItemsView::update_enabled() {
  const bool editable = document_ != nullptr && document_->has_items();
  for (QWidget* widget : {static_cast<QWidget*>(filter_), static_cast<QWidget*>(not_zero_), static_cast<QWidget*>(table_)})
    widget->setEnabled(editable);
}
