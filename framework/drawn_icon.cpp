/*
 * Wraps a drawing function in a Qt icon engine. paint takes its picture from pixmap, which draws
 * on the first request for a size and answers later ones from the cache.
 */
#include "framework/drawn_icon.h"

#include <algorithm>
#include <map>
#include <utility>

#include <QIconEngine>
#include <QPainter>

namespace fw {

namespace {

class DrawnIconEngine : public QIconEngine {
 public:
  DrawnIconEngine(std::function<QPixmap(int side)> draw, QList<int> sizes)
      : draw_(std::move(draw)), sizes_(std::move(sizes)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  // Mode and state play no part, so a disabled icon looks like a normal one.
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const std::pair<int, int> key(size.width(), size.height());
    auto found = cache_.find(key);
    if (found != cache_.end()) return found->second;
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    // The shorter edge, at least 1: a request for 32 by 20 draws side 20, placed at x = 6, y = 0.
    const int side = std::max(1, std::min(size.width(), size.height()));
    QPainter painter(&picture);
    painter.drawPixmap((size.width() - side) / 2, (size.height() - side) / 2, draw_(side));
    painter.end();
    cache_[key] = picture;
    return picture;
  }
  // The copy takes along the pictures drawn so far; afterwards each engine fills its own cache.
  QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> available;
    for (int side : sizes_) available << QSize(side, side);
    return available;
  }

 private:
  std::function<QPixmap(int side)> draw_;
  QList<int> sizes_;
  std::map<std::pair<int, int>, QPixmap> cache_;
};

}  // namespace

QIcon drawn_icon(std::function<QPixmap(int side)> draw, QList<int> sizes) {
  return QIcon(new DrawnIconEngine(std::move(draw), std::move(sizes)));
}

}  // namespace fw
