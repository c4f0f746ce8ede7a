// A modal dialog laid out from a dialog template. Its button 1 (OK)
// accepts it and button 2 (Cancel) rejects it.
#pragma once

#include <QDialog>

#include "framework/dialog_template.h"

namespace fw {

enum dialog_button_id : int { ID_OK = 1, ID_CANCEL = 2 };

class Dialog : public QDialog {
  Q_OBJECT

 public:
  Dialog(const dialog_template& dialog, QWidget* parent = nullptr);

  QWidget* control(int id) const { return find_control(this, id); }
};

}  // namespace fw
