#include "framework/number_box.h"

#include <memory>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QAction>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QKeySequence>

#include "framework/document/number_text.h"

namespace fw {

namespace {

bool is_edit_command(const QKeyEvent* key) {
  for (QKeySequence::StandardKey command : {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                                            QKeySequence::Undo, QKeySequence::Redo})
    if (key->matches(command)) return true;
  // Undo's second key, which a line edit would take for a deletion.
  return key->key() == Qt::Key_Backspace && key->modifiers() == Qt::AltModifier;
}

// The window's action that a key of this standard command triggers, or null.
QAction* window_action(const QWidget* box, QKeySequence::StandardKey command) {
  const QList<QKeySequence> keys = QKeySequence::keyBindings(command);
  for (QAction* action : box->window()->actions())
    for (const QKeySequence& key : keys)
      if (action->shortcuts().contains(key)) return action;
  return nullptr;
}

bool types_text(const QKeyEvent* key) {
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = key->text();
  return !text.isEmpty() && text.at(0).isPrint();
}

// Digits, after a minus sign where the text goes in at the start of a box
// that has none yet (or whose sign is selected to be replaced).
bool takes_text(const QLineEdit* box, const QString& text, int at) {
  return number_box_takes(box->text().toStdString(), text.toStdString(), static_cast<std::size_t>(at),
                          box->hasSelectedText() && box->selectionStart() == 0);
}

// A drag the box takes: text that could have been typed at the start, and
// no files.
bool takes_drop(const QLineEdit* box, const QMimeData* data) {
  return data != nullptr && !data->hasUrls() && data->hasText() && !data->text().isEmpty() &&
         takes_text(box, data->text(), 0);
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
  if (takes_drop(this, event->mimeData()))
    QLineEdit::dragEnterEvent(event);
  else
    event->ignore();
}

void NumberBox::dragMoveEvent(QDragMoveEvent* event) {
  if (takes_drop(this, event->mimeData()))
    QLineEdit::dragMoveEvent(event);
  else
    event->ignore();
}

void NumberBox::dropEvent(QDropEvent* event) {
  if (takes_drop(this, event->mimeData()))
    QLineEdit::dropEvent(event);
  else
    event->ignore();
}

void NumberBox::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  // The box's own undo history is never used: Undo and Redo are the
  // window's, which act on the document.
  // The line edit names its entries only by their texts, in its own
  // translation context.
  const QString undo_text = QCoreApplication::translate("QLineEdit", "&Undo");
  const QString redo_text = QCoreApplication::translate("QLineEdit", "&Redo");
  for (QAction* entry : menu->actions()) {
    const QString text = entry->text().section(QLatin1Char('\t'), 0, 0);
    const bool undo = text == undo_text;
    if (!undo && text != redo_text) continue;
    QAction* command = window_action(this, undo ? QKeySequence::Undo : QKeySequence::Redo);
    entry->disconnect();
    entry->setEnabled(command != nullptr && command->isEnabled());
    if (command != nullptr) connect(entry, &QAction::triggered, command, &QAction::trigger);
  }
  menu->exec(event->globalPos());
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
  // A clipboard or undo key that reaches the box found no enabled command:
  // it does nothing.
  const int at = hasSelectedText() ? selectionStart() : cursorPosition();
  if (is_edit_command(event) || (types_text(event) && !takes_text(this, event->text(), at))) {
    event->ignore();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace fw
