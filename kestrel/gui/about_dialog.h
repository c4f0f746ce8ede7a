// CAboutDialog: the About box, with the program's icon, version and
// copyright.
#pragma once

#include "framework/dialog.h"

class CAboutDialog : public fw::Dialog {
  Q_OBJECT

 public:
  explicit CAboutDialog(QWidget* parent = nullptr);
};
