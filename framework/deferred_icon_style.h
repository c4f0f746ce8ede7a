// The application's style, with its standard icons made when first drawn.
// Qt's own styles read each standard icon from an image file as it is asked
// for, and the first such read loads every image-format plugin installed;
// a main window asks for several at once (the arrows of the menu bar's and
// the toolbar's overflow buttons, a hidden dock's title buttons) that show
// only later or never. Each icon is the style's own, made on first use.
#pragma once

#include <QProxyStyle>

namespace fw {

class DeferredIconStyle : public QProxyStyle {
 public:
  // Over a fresh copy of the application's current style.
  DeferredIconStyle();

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

// Makes it the application's style, unless it is already; before the
// first window.
void use_deferred_icon_style();

}  // namespace fw
