#include "framework/deferred_icon_style.h"

#include <optional>

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace fw {

namespace {

// Stands for the style's icon until something needs its pictures or sizes.
class DeferredIconEngine : public QIconEngine {
 public:
  DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget)
      // QPointer holds no pointer to const; neither is changed through it.
      : style_(const_cast<QStyle*>(style)), which_(which), widget_(const_cast<QWidget*>(widget)) {
    if (option == nullptr) return;
    option_ = *option;
    style_object_ = option->styleObject;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  // size is in device pixels here; QIcon takes it in the screen's units.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QString iconName() override { return icon().name(); }
  bool isNull() override { return icon().isNull(); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  const QIcon& icon() {
    if (!made_) {
      made_ = true;
      // The option as it was asked with, naming its object only while that
      // is still there.
      if (option_) option_->styleObject = style_object_.data();
      if (style_ != nullptr) made_icon_ = style_->standardIcon(which_, option_ ? &*option_ : nullptr, widget_.data());
    }
    return made_icon_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  QPointer<QWidget> widget_;
  std::optional<QStyleOption> option_;
  QPointer<QObject> style_object_;
  bool made_ = false;
  QIcon made_icon_;
};

}  // namespace

DeferredIconStyle::DeferredIconStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                      const QWidget* widget) const {
  // The option is the caller's and gone by the time the icon is drawn; a
  // plain one is kept as a copy, one of a kind of its own (more than a
  // plain option holds) makes the icon at once.
  if (option != nullptr && option->type != QStyleOption::SO_Default)
    return QProxyStyle::standardIcon(which, option, widget);
  return QIcon(new DeferredIconEngine(baseStyle(), which, option, widget));
}

void use_deferred_icon_style() {
  if (dynamic_cast<DeferredIconStyle*>(QApplication::style()) == nullptr) QApplication::setStyle(new DeferredIconStyle);
}

}  // namespace fw
