#include "setup/gui/wizard_page.h"

#include <utility>

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

WizardPage::WizardPage(const fw::dialog_template& page, QWidget* owner) : fw::Dialog(page, owner) {
  // A caption and nothing else in the title bar: the page ends by its buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::WindowModal);
  // The texts of the pages are paragraphs; they wrap inside their place as
  // a static control's text does, and are never taken for markup.
  for (QLabel* label : findChildren<QLabel*>()) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
  }
}

void WizardPage::end_with(int id) {
  if (auto* button = qobject_cast<QPushButton*>(control(id)))
    connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
}

void WizardPage::on_click(int id, std::function<void()> action) {
  if (auto* button = qobject_cast<QPushButton*>(control(id)))
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
}

void WizardPage::cancel_with(int id, std::function<bool()> ask, bool ends_page) {
  cancel_id_ = id;
  cancel_ends_page_ = ends_page;
  ask_cancel_ = std::move(ask);
  if (auto* button = qobject_cast<QPushButton*>(control(id)))
    connect(button, &QPushButton::clicked, this, &WizardPage::ask_cancel);
}

void WizardPage::ask_cancel() {
  QWidget* button = control(cancel_id_);
  if (!ask_cancel_ || cancelled_ || button == nullptr || button->isHidden()) return;
  if (!ask_cancel_()) return;
  cancelled_ = true;
  if (cancel_ends_page_) done(cancel_id_);
}

void WizardPage::set_text(int id, const QString& text) {
  QWidget* widget = control(id);
  if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(text);
  if (auto* button = qobject_cast<QPushButton*>(widget)) button->setText(text);
}

QString WizardPage::text(int id) const {
  QWidget* widget = control(id);
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
  return QString();
}

// Escape: Cancel where the page has one.
void WizardPage::reject() { ask_cancel(); }

// Closing the page some other way (a window manager's own key) counts as Escape.
void WizardPage::closeEvent(QCloseEvent* event) {
  event->ignore();
  ask_cancel();
}
