// CAllItemsView: every item of the savegame in one table beside the form:
// index, label, total, max, count, unknown. Cells are edited under the
// boxes' rules, each edit one step of the document's undo history; any
// column sorts; a filter box matches any part of the label in any case, and
// "Not zero" keeps the items with a value other than 0. The row chosen is
// shown in the form, and an edit in either place shows in the other at once.
#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QWidget>

#include "framework/document/document.h"
#include "kestrel/document/item_table.h"
#include "kestrel/document/kestrel_doc.h"

class QCheckBox;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

// The items of a CKestrelDoc as a table model: one row per item, the index
// and the label, then the item fields in their order.
class item_table_model : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum column : int {
    INDEX_COLUMN = ITEM_INDEX_COLUMN,
    LABEL_COLUMN = ITEM_LABEL_COLUMN,
    FIRST_FIELD_COLUMN = ITEM_FIRST_FIELD_COLUMN
  };

  explicit item_table_model(QObject* parent = nullptr);
  void set_document(CKestrelDoc* document);
  // The document's items changed wholesale (a load).
  void reset();
  void item_changed(int index);
  // The savegame the rows show, or null.
  const CRGSaveGame* savegame() const { return document_ != nullptr ? &document_->savegame : nullptr; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // A cell's number was beyond the 32-bit range; kept is what it holds.
  void clamped(int kept);

 private:
  CKestrelDoc* document_ = nullptr;
};

class CAllItemsView : public QWidget, public item_display, public fw::DocumentView {
  Q_OBJECT

 public:
  explicit CAllItemsView(QWidget* parent = nullptr);
  ~CAllItemsView() override;

  void attach(CKestrelDoc* document);

  // item_display and DocumentView: the table follows the document.
  void show_item() override {}
  void item_changed(int index, bool show) override;
  void on_initial_show() override;
  void on_refresh() override;

  // Told when the user chooses a row: the item to show in the form.
  std::function<void(int index)> item_chosen;
  // Selects the row of item index, where the filter shows it.
  void select_item(int index);

  QTableView* table() const { return table_; }
  QLineEdit* filter_box() const { return filter_; }
  QCheckBox* not_zero_box() const { return not_zero_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void set_up_table();
  void update_enabled();

  CKestrelDoc* document_ = nullptr;
  item_table_model* model_;
  QSortFilterProxyModel* filtered_;
  QLineEdit* filter_;
  QCheckBox* not_zero_;
  QTableView* table_;
  bool selecting_ = false;
  bool table_ready_ = false;
  // The item the form shows, selected in the table once it is set up.
  int shown_item_ = -1;
};

// The dock's title and the filter's texts.
extern const char ALL_ITEMS_TITLE[];
