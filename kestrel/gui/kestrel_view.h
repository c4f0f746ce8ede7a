// CKestrelView: the item form. It shows one inventory item of the loaded
// savegame at a time, chosen from the list of the 86 item labels or with
// Previous and Next, in four number boxes; each change of a box goes to the
// document at once, as an edit that can be undone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QString>

#include "framework/form_view.h"
#include "kestrel/document/box_value.h"
#include "kestrel/document/kestrel_doc.h"
#include "kestrel/itemfields.h"

class QComboBox;
class QLineEdit;
struct CRGItem;

// The status bar's note when a box's number was beyond the 32-bit range.
QString clamped_text(std::int32_t kept);
// Shows text for a while in the status bar of the window of widget.
void show_status_note(QWidget* widget, const QString& text);

class CKestrelView : public fw::FormView, public item_display {
  Q_OBJECT

 public:
  explicit CKestrelView(QWidget* parent = nullptr);
  ~CKestrelView() override;

  // Shows document, which must be a CKestrelDoc (or null).
  void attach(fw::Document* document) override;
  // The document shown: attach lets no other kind through.
  CKestrelDoc* kestrel_document() const { return static_cast<CKestrelDoc*>(document()); }

  int current_item() const { return current_item_; }

  void show_item() override;
  void item_changed(int index, bool show) override;
  // Shows item index in the form, as a choice in the list would.
  void go_to_item(int index);
  // Told when the form comes to show another item (the table follows).
  std::function<void(int index)> item_shown;

  void on_initial_show() override;
  void on_refresh() override;

  void on_previous();
  void on_next();
  void on_item_selected();
  void on_value_changed(int field);

 protected:
  void on_button_clicked(int id) override;
  void on_selection_changed(int id) override;
  void on_text_changed(int id) override;

 private:
  CRGItem* item() const;
  bool savegame_loaded() const;
  // Enables the boxes, the list and the buttons only while there is an item
  // record to edit: typed values would go nowhere.
  void enable_controls();
  void step(int by);

  // The boxes of the item's fields, in the order of item_fields.
  QLineEdit* boxes_[NUM_ITEM_FIELDS];
  QComboBox* item_list_;
  int current_item_ = 0;
  bool updating_ = false;
};
