// An edit box for whole numbers: from the keyboard it takes only the digits
// 0-9, a minus sign at the start (and the keys that move, select and
// delete), while pasted text goes in as it is. Dragged text is taken only when it is digits, as if typed; a
// dragged file is left to the window (which opens it), never taken as the
// text of its name. Clipboard and undo keys are left to the window's commands, so
// that the menu's Cut, Copy, Paste, Undo and Redo are the ones that act,
// from the keys (Alt+Backspace among them) and from the box's context menu.
#pragma once

#include <QLineEdit>

namespace fw {

class NumberBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit NumberBox(QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

}  // namespace fw
