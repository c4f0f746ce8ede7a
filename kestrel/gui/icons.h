// The editor's pictures, drawn in code: the toolbar's buttons and the
// application's icon (a kestrel's head).
#pragma once

#include <QIcon>

constexpr int TOOLBAR_BUTTON_WIDTH = 16;
constexpr int TOOLBAR_BUTTON_HEIGHT = 15;

// The picture of toolbar button id, or a null icon when it has none.
QIcon toolbar_icon(int id);

QIcon application_icon();
