// The setup program's icon, drawn in code: a package with an arrow going
// into it, on the background window's dark blue. Icon group 107 is its
// large form (32 pixels and up), group 108 its small one (16 pixels), which
// leaves out the package's lid.
#pragma once

#include <QIcon>

#include "setup/resources/setup_resources.h"

// The picture of icon group id at side pixels.
QPixmap setup_icon_picture(int id, int side);

// Both groups in one icon: the small one at 16 pixels and below.
QIcon setup_icon();
