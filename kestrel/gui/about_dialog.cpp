/*
 * Builds the About box from its template and scales the application icon to the label that shows
 * it.
 */
#include "kestrel/gui/about_dialog.h"

#include <QLabel>

#include "kestrel/gui/icons.h"
#include "kestrel/gui/resources.h"

CAboutDialog::CAboutDialog(QWidget* parent) : fw::Dialog(about_dialog_template(), parent) {
  if (auto* icon = qobject_cast<QLabel*>(control(IDC_ABOUT_ICON)))
    icon->setPixmap(application_icon().pixmap(icon->size()));
}
