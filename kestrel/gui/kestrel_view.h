// CKestrelView: the item form. It shows one inventory item of the loaded
// savegame at a time, chosen from the list of the 86 item labels or with
// Previous and Next, in four number boxes; it writes the boxes back into the
// item when the user leaves it.
#pragma once

#include <cstdint>
#include <string>

#include "framework/form_view.h"
#include "kestrel/gui/kestrel_doc.h"
#include "kestrel/itemfields.h"

class QComboBox;
class QLineEdit;
struct CRGItem;

// A box's text as a signed 32-bit value: leading white space skipped, an
// optional sign, the decimal digits up to the first other character; no
// digits give 0, and a value beyond the 32-bit range the nearest one in it.
std::int32_t box_value(const std::string& text);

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
  void store_item() override;

  void on_initial_show() override;
  void on_refresh() override;

  void on_previous();
  void on_next();
  void on_item_selected();
  void on_value_changed();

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
