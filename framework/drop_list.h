// A drop-down list whose open list is wide enough for its widest entry, even
// where the closed box is narrower, and as high as its template says (a few
// entries and a scroll bar) rather than as high as the screen. The width is
// measured as the list opens, so that the open list's widgets are made only
// when the user needs them, not at the window's start. A choice too long
// for the closed box shows whole as the box's tool tip. Typing looks for the
// typed text anywhere in the entries, in any case ("gold" finds "2 - gold"),
// not only at their start, in the closed box and in the open list; the keys
// typed within a moment make one search.
#pragma once

#include <QComboBox>

namespace fw {

class DropList : public QComboBox {
  Q_OBJECT

 public:
  explicit DropList(QWidget* parent = nullptr);

  void showPopup() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The tool tip: the whole choice where the closed box cuts it.
  void update_tool_tip();
  // Adds typed to the search (begun again after a pause) and gives the
  // first entry that holds it, or -1.
  int search(const QString& typed);

  QString search_;
  qint64 last_key_ms_ = 0;
};

}  // namespace fw
