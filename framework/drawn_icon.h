// An icon drawn in code at whatever size it is asked for, instead of from
// files of fixed sizes: each size is drawn once, when first asked for, and
// kept.
#pragma once

#include <functional>

#include <QIcon>
#include <QList>
#include <QPixmap>

namespace fw {

// draw gives the square picture of side pixels; a size that is not square
// gets it centred. sizes are what the icon says it has.
QIcon drawn_icon(std::function<QPixmap(int side)> draw, QList<int> sizes);

}  // namespace fw
