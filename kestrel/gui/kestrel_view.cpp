#include "kestrel/gui/kestrel_view.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>

#include "kestrel/gui/resources.h"
#include "kestrel/itemlabels.h"
#include "kestrel/rgitemrecord.h"

QString clamped_text(std::int32_t kept) { return QString::fromStdString(clamped_note(kept)); }

void show_status_note(QWidget* widget, const QString& text) {
  if (auto* frame = qobject_cast<QMainWindow*>(widget->window()))
    if (frame->statusBar() != nullptr) frame->statusBar()->showMessage(text, STATUS_NOTE_MS);
}

namespace {

// Null when the form has no such control or it is of another class. The constructor uses the list
// unchecked, so the template must hold it.
template <typename Widget>
Widget* control_as(const fw::FormView* view, int id) {
  return qobject_cast<Widget*>(view->control(id));
}

}  // namespace

CKestrelView::CKestrelView(QWidget* parent)
    : fw::FormView(item_form_template(), parent), item_list_(control_as<QComboBox>(this, IDC_ITEM_LIST)) {
  // One index serves boxes_, ITEM_FIELD_BOXES and item_fields alike, so their orders must agree.
  for (int field = 0; field < NUM_ITEM_FIELDS; ++field)
    boxes_[field] = control_as<QLineEdit>(this, ITEM_FIELD_BOXES[field]);
  QStringList labels;
  for (const char* label : item_labels) labels << QString::fromLatin1(label);
  // The open list widens itself to the longest label.
  item_list_->addItems(labels);
  item_list_->setCurrentIndex(0);
  for (const auto& [id, text] : form_whats_this())
    if (QWidget* widget = control(id)) widget->setWhatsThis(QString::fromLatin1(text));
  // Leaving a box ends its edit: the next one is a step of its own to undo.
  for (QLineEdit* box : boxes_)
    connect(box, &QLineEdit::editingFinished, this, [this] {
      if (CKestrelDoc* shown = kestrel_document()) shown->seal_edit();
    });
}

// The document keeps plain pointers to its displays; one left behind would be called after the
// view is gone.
CKestrelView::~CKestrelView() { attach(nullptr); }

void CKestrelView::attach(fw::Document* document) {
  // Done before the base class takes the new document, while kestrel_document() still gives the
  // old one.
  if (CKestrelDoc* shown = kestrel_document()) shown->remove_display(this);
  CKestrelDoc* savegame_document = dynamic_cast<CKestrelDoc*>(document);
  fw::FormView::attach(savegame_document);
  if (savegame_document != nullptr) savegame_document->add_display(this);
}

CRGItem* CKestrelView::item() const {
  CKestrelDoc* shown = kestrel_document();
  return shown != nullptr ? shown->savegame.get_item(current_item_) : nullptr;
}

bool CKestrelView::savegame_loaded() const {
  CKestrelDoc* shown = kestrel_document();
  return shown != nullptr && shown->savegame.num_records != 0;
}

void CKestrelView::enable_controls() {
  CKestrelDoc* shown = kestrel_document();
  const bool editable = shown != nullptr && shown->has_items();
  for (QLineEdit* box : boxes_) box->setEnabled(editable);
  for (int id : {IDC_ITEM_LIST, IDC_PREVIOUS, IDC_NEXT})
    if (QWidget* widget = control(id)) widget->setEnabled(editable);
}

void CKestrelView::show_item() {
  enable_controls();
  CRGItem* shown = item();
  updating_ = true;
  if (shown == nullptr) {
    // Left set: typing into empty boxes changes no item.
    for (QLineEdit* box : boxes_) box->setText(QString());
    return;
  }
  for (int field = 0; field < NUM_ITEM_FIELDS; ++field)
    boxes_[field]->setText(QString::number(shown->*item_fields[field].member));
  // Also ends the state that an earlier call without an item left set.
  updating_ = false;
}

void CKestrelView::item_changed(int index, bool show) {
  if (index != current_item_) {
    if (!show) return;
    go_to_item(index);
    return;
  }
  CRGItem* shown = item();
  if (shown == nullptr) return;
  // A box whose text already means the value (the one being typed into,
  // "007" for 7) keeps its text and its cursor.
  updating_ = true;
  for (int field = 0; field < NUM_ITEM_FIELDS; ++field) {
    const std::int32_t value = shown->*item_fields[field].member;
    // Comparing values, not texts, lets a half-typed "-" or an emptied box stand for 0 instead of
    // turning into "0" under the cursor.
    if (box_value(boxes_[field]->text().toStdString()) != value) boxes_[field]->setText(QString::number(value));
  }
  updating_ = false;
}

void CKestrelView::go_to_item(int index) {
  if (index < 0 || index >= NUM_ITEMS) return;
  // Without this, editing a field, leaving the item and coming back to the same field would join
  // both edits into one undo step.
  if (CKestrelDoc* shown = kestrel_document()) shown->seal_edit();
  current_item_ = index;
  item_list_->setCurrentIndex(current_item_);
  show_item();
  if (item_shown) item_shown(index);
}

void CKestrelView::on_initial_show() {
  fw::FormView::on_initial_show();
  current_item_ = 0;
  item_list_->setCurrentIndex(current_item_);
  show_item();
}

void CKestrelView::on_refresh() { show_item(); }

void CKestrelView::step(int by) {
  if (!savegame_loaded()) return;
  // NUM_ITEMS is added because % keeps the sign of a negative number: from item 0, a step of -1
  // gives NUM_ITEMS - 1, and from the last item +1 gives 0.
  go_to_item((current_item_ + by + NUM_ITEMS) % NUM_ITEMS);
}

void CKestrelView::on_previous() { step(-1); }

void CKestrelView::on_next() { step(+1); }

void CKestrelView::on_item_selected() { go_to_item(item_list_->currentIndex()); }

void CKestrelView::on_value_changed(int field) {
  CKestrelDoc* shown = kestrel_document();
  if (updating_ || shown == nullptr || item() == nullptr) return;
  bool clamped = false;
  const std::int32_t value = box_value(boxes_[field]->text().toStdString(), &clamped);
  shown->change_value(current_item_, item_fields[field], value);
  if (!clamped) return;
  // The box shows the number kept, not the one typed.
  updating_ = true;
  boxes_[field]->setText(QString::number(value));
  updating_ = false;
  show_status_note(this, clamped_text(value));
}

void CKestrelView::on_button_clicked(int id) {
  if (id == IDC_PREVIOUS) on_previous();
  if (id == IDC_NEXT) on_next();
}

void CKestrelView::on_selection_changed(int id) {
  if (id == IDC_ITEM_LIST) on_item_selected();
}

void CKestrelView::on_text_changed(int id) {
  // The position of the id in the table is the field's number; an id not found there is ignored.
  const int* box = std::find(std::begin(ITEM_FIELD_BOXES), std::end(ITEM_FIELD_BOXES), id);
  if (box != std::end(ITEM_FIELD_BOXES)) on_value_changed(static_cast<int>(box - std::begin(ITEM_FIELD_BOXES)));
}
