/*
 * Builds the dialog's controls from its template and ties OK and Cancel to the dialog's result.
 */
#include "framework/dialog.h"

#include <QPushButton>

namespace fw {

Dialog::Dialog(const dialog_template& dialog, QWidget* parent) : QDialog(parent) {
  if (dialog.caption != nullptr) setWindowTitle(QString::fromLatin1(dialog.caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  build_controls(this, dialog);
  // The controls must exist by now; a template without this button simply gets no connection.
  if (auto* ok = qobject_cast<QPushButton*>(control(ID_OK))) connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  if (auto* cancel = qobject_cast<QPushButton*>(control(ID_CANCEL)))
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace fw
