#include "framework/drop_list.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace fw {

DropList::DropList(QWidget* parent) : QComboBox(parent) {
  // Styles that open the list as a menu over the box (Fusion among them)
  // ignore the number of visible entries and fill the screen; as a list
  // below the box it keeps to them.
  setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  connect(this, &QComboBox::currentIndexChanged, this, [this] { update_tool_tip(); });
}

void DropList::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  update_tool_tip();
}

void DropList::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (!typed || (text == QLatin1String(" ") && search_.isEmpty())) {
    QComboBox::keyPressEvent(event);
    return;
  }
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (now - last_key_ms_ > QApplication::keyboardInputInterval()) search_.clear();
  last_key_ms_ = now;
  search_ += text;
  for (int entry = 0; entry < count(); ++entry)
    if (itemText(entry).contains(search_, Qt::CaseInsensitive)) {
      if (entry != currentIndex()) {
        setCurrentIndex(entry);
        emit activated(entry);
      }
      break;
    }
  event->accept();
}

void DropList::update_tool_tip() {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QRect text_area = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  const bool cut = fontMetrics().horizontalAdvance(currentText()) > text_area.width();
  setToolTip(cut ? currentText() : QString());
}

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
