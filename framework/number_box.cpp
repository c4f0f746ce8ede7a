#include "framework/number_box.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace fw {

namespace {

bool is_edit_command(const QKeyEvent* key) {
  for (QKeySequence::StandardKey command : {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                                            QKeySequence::Undo, QKeySequence::Redo})
    if (key->matches(command)) return true;
  return false;
}

bool types_text(const QKeyEvent* key) {
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = key->text();
  return !text.isEmpty() && text.at(0).isPrint();
}

bool only_digits(const QString& text) {
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent) {}

bool NumberBox::event(QEvent* event) {
  // Not taking the shortcut lets the key reach the window's command.
  if (event->type() == QEvent::ShortcutOverride && is_edit_command(static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return true;
  }
  return QLineEdit::event(event);
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
  // A clipboard or undo key that reaches the box found no enabled command:
  // it does nothing.
  if (is_edit_command(event) || (types_text(event) && !only_digits(event->text()))) {
    event->ignore();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace fw
