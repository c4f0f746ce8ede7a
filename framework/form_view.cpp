#include "framework/form_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "framework/frame_window.h"

namespace fw {

FormView::FormView(const dialog_template& form, QWidget* parent) : QWidget(parent) {
  build_controls(this, form);
  connect_controls();
}

FormView::~FormView() {
  if (document_ != nullptr) document_->remove_view(this);
}

void FormView::attach(Document* document) {
  // Leaves the old document before joining the new one; with null the view only leaves.
  if (document_ != nullptr) document_->remove_view(this);
  document_ = document;
  if (document_ != nullptr) document_->add_view(this);
}

void FormView::on_initial_show() {
  // The refresh comes first, so that the frame is measured around the contents it has filled in.
  on_refresh();
  fit_frame();
}

void FormView::on_refresh() {}

void FormView::on_button_clicked(int) {}
void FormView::on_selection_changed(int) {}
void FormView::on_text_changed(int) {}

void FormView::fit_frame() {
  // Does nothing while the view's top-level window is not a FrameWindow.
  if (auto* frame = qobject_cast<FrameWindow*>(window())) frame->fit_to_view();
}

void FormView::connect_controls() {
  for (QWidget* widget : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    bool numbered = false;
    // The object name holds the id in decimal: "1001" gives 1001, while an empty or worded name
    // fails to convert and its widget is skipped.
    const int id = widget->objectName().toInt(&numbered);
    if (!numbered) continue;
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      connect(button, &QPushButton::clicked, this, [this, id] { on_button_clicked(id); });
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
      // Only a choice the user makes; a selection set by code is no event.
      connect(list, QOverload<int>::of(&QComboBox::activated), this, [this, id] { on_selection_changed(id); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      // Every change of the text, the view's own included, as the box
      // reports it; a view that writes its boxes tells its own changes apart.
      connect(edit, &QLineEdit::textChanged, this, [this, id] { on_text_changed(id); });
    }
  }
}

}  // namespace fw
