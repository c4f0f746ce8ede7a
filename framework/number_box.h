// An edit box for whole numbers: from the keyboard it takes only the digits
// 0-9 (and the keys that move, select and delete), while pasted text goes
// in as it is. Clipboard and undo keys are left to the window's commands, so
// that the menu's Cut, Copy, Paste and Undo are the ones that act.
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
};

}  // namespace fw
