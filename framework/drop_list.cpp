#include "framework/drop_list.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

namespace fw {

namespace {

// Styles that open the list as a menu over the box (Fusion among them)
// ignore the number of visible entries and fill the screen; as a list
// below the box it keeps to them. Said through a style of the box's own
// rather than a style sheet, which would put the box and its list under
// Qt's style sheet style, slower to set up and to draw.
class ListBelowStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// A fresh copy of the application's style, under any proxy of it, whose
// name would be empty.
QStyle* copy_of_application_style() {
  const QStyle* style = QApplication::style();
  if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
  return QStyleFactory::create(style->name());
}

}  // namespace

DropList::DropList(QWidget* parent) : QComboBox(parent) {
  auto* style = new ListBelowStyle(copy_of_application_style());
  style->setParent(this);
  setStyle(style);
  connect(this, &QComboBox::currentIndexChanged, this, [this] { update_tool_tip(); });
}

void DropList::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  update_tool_tip();
}

namespace {

bool types_search(const QKeyEvent* event) {
  const QString text = event->text();
  return !text.isEmpty() && text.at(0).isPrint() &&
         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

int DropList::search(const QString& typed) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (now - last_key_ms_ > QApplication::keyboardInputInterval()) search_.clear();
  last_key_ms_ = now;
  search_ += typed;
  for (int entry = 0; entry < count(); ++entry)
    if (itemText(entry).contains(search_, Qt::CaseInsensitive)) return entry;
  return -1;
}

void DropList::keyPressEvent(QKeyEvent* event) {
  // A blank that starts no search opens the list, as in any drop-down list.
  if (!types_search(event) || (event->text() == QLatin1String(" ") && search_.isEmpty())) {
    QComboBox::keyPressEvent(event);
    return;
  }
  const int entry = search(event->text());
  if (entry >= 0 && entry != currentIndex()) {
    setCurrentIndex(entry);
    emit activated(entry);
  }
  event->accept();
}

bool DropList::eventFilter(QObject* watched, QEvent* event) {
  // In the open list, the same search moves the highlight; Enter chooses.
  if (watched == view() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (types_search(key) && !(key->text() == QLatin1String(" ") && search_.isEmpty())) {
      const int entry = search(key->text());
      if (entry >= 0) view()->setCurrentIndex(model()->index(entry, modelColumn(), rootModelIndex()));
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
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
  // Made only now, with the list: the search in the open list (installing
  // again changes nothing).
  list->removeEventFilter(this);
  list->installEventFilter(this);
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
