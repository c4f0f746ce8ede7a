#include "framework/dialog_template.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <QPushButton>
#include <QWidget>

#include "framework/drop_list.h"
#include "framework/number_box.h"

namespace fw {

namespace {

QString object_name(int id) { return QString::number(id); }

Qt::Alignment label_alignment(unsigned style) {
  Qt::Alignment vertical = Qt::AlignTop;
  if (style & align_right) return Qt::AlignRight | vertical;
  if (style & align_center) return Qt::AlignHCenter | vertical;
  return Qt::AlignLeft | vertical;
}

QWidget* create_control(QWidget* parent, const dialog_control& control, const DialogUnits& units) {
  const QString text = control.text != nullptr ? QString::fromLatin1(control.text) : QString();
  QRect place = units.rect(control.x, control.y, control.width, control.height);
  QWidget* widget = nullptr;
  switch (control.kind) {
    case control_kind::push_button:
    case control_kind::default_button: {
      auto* button = new QPushButton(text, parent);
      // In a dialog, Enter presses the button that has the keyboard, and the
      // default button while the keyboard is elsewhere.
      button->setDefault(control.kind == control_kind::default_button);
      button->setAutoDefault(true);
      widget = button;
      break;
    }
    case control_kind::label: {
      auto* label = new QLabel(text, parent);
      label->setAlignment(label_alignment(control.style));
      widget = label;
      break;
    }
    case control_kind::edit: {
      QLineEdit* edit = (control.style & numbers_only) ? new NumberBox(parent) : new QLineEdit(parent);
      edit->setText(text);
      widget = edit;
      break;
    }
    case control_kind::drop_list: {
      auto* list = new DropList(parent);
      list->setEditable(false);
      if (!text.isEmpty()) list->addItem(text);
      // The height given is the list's when open; closed it is one line,
      // and the open list shows as many entries as fit the given height.
      int line = QFontMetrics(parent->font()).height() + 2;
      list->setMaxVisibleItems(std::max(1, place.height() / line));
      place.setHeight(std::max(list->sizeHint().height(), units.y(12)));
      widget = list;
      break;
    }
    case control_kind::icon: {
      auto* picture = new QLabel(parent);
      picture->setAlignment(Qt::AlignCenter);
      widget = picture;
      break;
    }
    case control_kind::progress_bar: {
      // The owner sets its range; it shows no percentage of its own.
      auto* bar = new QProgressBar(parent);
      bar->setRange(0, 100);
      bar->setValue(0);
      bar->setTextVisible(false);
      widget = bar;
      break;
    }
    case control_kind::list_view: {
      auto* rows = new QTreeWidget(parent);
      rows->setRootIsDecorated(false);
      rows->setAllColumnsShowFocus(true);
      rows->setUniformRowHeights(true);
      widget = rows;
      break;
    }
  }
  widget->setObjectName(object_name(control.id));
  widget->setGeometry(place);
  return widget;
}

int rounded_div(long long value, int divisor) {
  return static_cast<int>((value + divisor / 2) / divisor);
}

}  // namespace

QFont dialog_font(const dialog_template& dialog) {
  QFont font = QApplication::font();
  // The list of installed families, not hasFamily: that one also resolves
  // the name through the font configuration's substitutions, which costs
  // more than the rest of a window's start together.
  if (dialog.font != nullptr && QFontDatabase::families().contains(QString::fromLatin1(dialog.font))) {
    font.setFamily(QString::fromLatin1(dialog.font));
    font.setPointSize(dialog.point_size);
  }
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  QFontMetrics metrics(font);
  static const QString alphabet =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Windows' rounding of the average width of the 52 letters.
  base_width_ = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
  base_height_ = metrics.height();
}

int DialogUnits::x(int units) const { return rounded_div(static_cast<long long>(units) * base_width_, 4); }

int DialogUnits::y(int units) const { return rounded_div(static_cast<long long>(units) * base_height_, 8); }

QRect DialogUnits::rect(int left, int top, int width, int height) const {
  return QRect(x(left), y(top), x(width), y(height));
}

QSize DialogUnits::size(int width, int height) const { return QSize(x(width), y(height)); }

void build_controls(QWidget* parent, const dialog_template& dialog) {
  parent->setFont(dialog_font(dialog));
  DialogUnits units(parent->font());
  for (const dialog_control& control : dialog.controls) create_control(parent, control, units);
  parent->setFixedSize(units.size(dialog.width, dialog.height));
}

QWidget* find_control(const QWidget* parent, int id) {
  return parent->findChild<QWidget*>(object_name(id));
}

}  // namespace fw
