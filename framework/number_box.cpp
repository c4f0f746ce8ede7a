#include "framework/number_box.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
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

// A drag the box takes: text that could have been typed, and no files.
bool takes_drop(const QMimeData* data) {
  return data != nullptr && !data->hasUrls() && data->hasText() && !data->text().isEmpty() &&
         only_digits(data->text());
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

// An ignored drag goes on to the window, which takes a file and nothing
// else.
void NumberBox::dragEnterEvent(QDragEnterEvent* event) {
  if (takes_drop(event->mimeData()))
    QLineEdit::dragEnterEvent(event);
  else
    event->ignore();
}

void NumberBox::dragMoveEvent(QDragMoveEvent* event) {
  if (takes_drop(event->mimeData()))
    QLineEdit::dragMoveEvent(event);
  else
    event->ignore();
}

void NumberBox::dropEvent(QDropEvent* event) {
  if (takes_drop(event->mimeData()))
    QLineEdit::dropEvent(event);
  else
    event->ignore();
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
