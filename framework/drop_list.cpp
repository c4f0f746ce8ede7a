#include "framework/drop_list.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QStyle>

namespace fw {

DropList::DropList(QWidget* parent) : QComboBox(parent) {}

void DropList::showPopup() {
  QAbstractItemView* list = view();
  const QFontMetrics metrics = list->fontMetrics();
  int widest = 0;
  for (int entry = 0; entry < count(); ++entry) widest = std::max(widest, metrics.horizontalAdvance(itemText(entry)));
  // Beside the text: its margins as an entry draws them, the list's frame
  // and the scroll bar that a long list shows.
  const QStyle* style = list->style();
  const int text_margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list);
  const int scroll_bar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  list->setMinimumWidth(widest + 2 * text_margin + 2 * frame + scroll_bar);
  QComboBox::showPopup();
}

}  // namespace fw
