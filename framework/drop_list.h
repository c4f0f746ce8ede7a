// A drop-down list whose open list is wide enough for its widest entry, even
// where the closed box is narrower. The width is measured as the list opens,
// so that the open list's widgets are made only when the user needs them,
// not at the window's start.
#pragma once

#include <QComboBox>

namespace fw {

class DropList : public QComboBox {
  Q_OBJECT

 public:
  explicit DropList(QWidget* parent = nullptr);

  void showPopup() override;
};

}  // namespace fw
