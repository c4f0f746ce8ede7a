/*
 * Runs one wizard page: connects button ids to actions, waits for an answer and fits the texts to
 * the font in use. Buttons that end the page go to done, which ends either the loop of wait or the
 * dialog's own exec. The Cancel button, Escape and closing the window meet in ask_cancel, so one
 * set of conditions holds for all three. The texts are fitted once, at the first show, so
 * paragraphs need their text before that.
 */
#include "setup/gui/wizard_page.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The text a label was given in full, where it shows a shortened one.
constexpr char FULL_TEXT[] = "full_text";

// The margin that a page keeps free at its edges, in pixels.
constexpr int EDGE = 4;

// Judged by the label's present height: with a font 16 pixels high, a label of 25 is one line and
// one of 32 is a paragraph.
bool one_line(const QLabel* label) { return label->height() < 2 * label->fontMetrics().height(); }

}  // namespace

WizardPage::WizardPage(const fw::dialog_template& page, QWidget* owner) : fw::Dialog(page, owner) {
  // A caption and nothing else in the title bar: the page ends by its buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::WindowModal);
  // The texts of the pages are paragraphs; they wrap inside their place as
  // a static control's text does, and are never taken for markup.
  for (QLabel* label : findChildren<QLabel*>()) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(!one_line(label));
  }
}

void WizardPage::end_with(int id) {
  // An id that is missing or is no push button is passed over silently.
  if (auto* button = qobject_cast<QPushButton*>(control(id)))
    connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
}

void WizardPage::on_click(int id, std::function<void()> action) {
  // Each call adds a connection, so two calls for one button run both actions on a click.
  if (auto* button = qobject_cast<QPushButton*>(control(id)))
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
}

void WizardPage::cancel_with(int id, std::function<bool()> ask, bool ends_page) {
  cancel_id_ = id;
  cancel_ends_page_ = ends_page;
  ask_cancel_ = std::move(ask);
  if (auto* button = qobject_cast<QPushButton*>(control(id)))
    connect(button, &QPushButton::clicked, this, &WizardPage::ask_cancel);
}

void WizardPage::ask_cancel() {
  QWidget* button = control(cancel_id_);
  // A page without a Cancel stops here, as does one already cancelled, so the question is not
  // asked again. isHidden tells a button hidden on purpose from one whose page is simply not up.
  if (!ask_cancel_ || cancelled_ || button == nullptr || button->isHidden()) return;
  if (!ask_cancel_()) return;
  cancelled_ = true;
  if (cancel_ends_page_) done(cancel_id_);
}

void WizardPage::set_text(int id, const QString& text) {
  QWidget* widget = control(id);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // The full text is kept beside the label, since the label itself may hold a path with its
    // middle cut out and text() has to give back all of it.
    label->setProperty(FULL_TEXT, text);
    label->setText(one_line(label) ? label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width())
                                   : text);
    if (label->text() != text) label->setToolTip(text);
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(text);
  if (auto* button = qobject_cast<QPushButton*>(widget)) button->setText(text);
}

QString WizardPage::text(int id) const {
  QWidget* widget = control(id);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    QVariant full = label->property(FULL_TEXT);
    // A valid property means set_text was used, even with an empty text; otherwise the label still
    // has its template text.
    return full.isValid() ? full.toString() : label->text();
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
  return QString();
}

int WizardPage::wait() {
  if (!isVisible()) show();
  QEventLoop loop;
  // The loop lives on this stack frame, so the pointer is cleared as soon as exec returns. While
  // it is set, done and stop_waiting know that a wait is running.
  waiting_ = &loop;
  const int result = loop.exec();
  waiting_ = nullptr;
  return result;
}

void WizardPage::stop_waiting(int id) {
  // Unlike done, this does not hide the page, which is how SetupWizard::page_of recognises a page
  // to use again.
  if (waiting_ != nullptr) waiting_->exit(id);
}

void WizardPage::done(int result) {
  // Without a wait the page was shown by exec, whose loop the base class ends.
  if (waiting_ == nullptr) {
    fw::Dialog::done(result);
    return;
  }
  // Hidden before the loop exits, so that whoever called wait finds the page no longer visible.
  hide();
  setResult(result);
  waiting_->exit(result);
}

// Escape: Cancel where the page has one.
void WizardPage::reject() { ask_cancel(); }

// Closing the page some other way (a window manager's own key) counts as Escape.
void WizardPage::closeEvent(QCloseEvent* event) {
  // Accepting the event would take the window away while wait still runs, with no button left to
  // end it.
  event->ignore();
  ask_cancel();
}

void WizardPage::showEvent(QShowEvent* event) {
  if (!fitted_) fit_texts();
  fitted_ = true;
  fw::Dialog::showEvent(event);
  if (QWidget* start = focus_id_ != 0 ? control(focus_id_) : nullptr) {
    start->setFocus(Qt::OtherFocusReason);
    // setFocus with this reason does not select the text by itself.
    if (auto* box = qobject_cast<QLineEdit*>(start)) box->selectAll();
  }
}

void WizardPage::fit_texts() {
  std::vector<QLabel*> paragraphs;
  for (QLabel* label : findChildren<QLabel*>()) {
    if (!one_line(label)) {
      paragraphs.push_back(label);
      continue;
    }
    // A text set by the wizard is shortened instead.
    if (label->property(FULL_TEXT).isValid()) continue;
    // Measured in the font in use, with one pixel to spare.
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 1;
    if (needed <= label->width()) continue;
    QRect place = label->geometry();
    if (label->alignment() & Qt::AlignRight) {
      // Grows to the left, keeping the right edge. A label at 100 with width 50 has right() 149;
      // if it needs 70, its left becomes 80. It stops EDGE pixels from the page's side.
      place.setLeft(std::max(EDGE, place.right() + 1 - needed));
    } else {
      // Grows to the right up to the margin: at 250 on a page 300 wide, a label needing 60 gets
      // 46.
      place.setWidth(std::min(needed, width() - EDGE - place.left()));
    }
    label->setGeometry(place);
  }
  // From top to bottom, so that the paragraphs above have already pushed a paragraph down when its
  // own turn comes.
  std::sort(paragraphs.begin(), paragraphs.end(),
            [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
  int grown = 0;
  for (QLabel* paragraph : paragraphs) {
    const int needed = paragraph->heightForWidth(paragraph->width());
    const int deficit = needed - paragraph->height();
    if (deficit <= 0) continue;
    // Taken before the resize, as the old bottom decides what lies below. A paragraph at 20 with
    // height 30 has bottom 49, so widgets starting at 48 or lower move, which allows an overlap of
    // two rows. If it needs 46, a button at 60 goes to 76. Only direct children are moved, since
    // nested widgets go along with their parent.
    const int bottom = paragraph->geometry().bottom();
    for (QWidget* other : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (other != paragraph && other->y() > bottom - 2) other->move(other->x(), other->y() + deficit);
    paragraph->resize(paragraph->width(), needed);
    grown += deficit;
  }
  // The page grows by the sum of all the pushes, so the lowest controls keep their distance from
  // its bottom edge.
  if (grown > 0) setFixedHeight(height() + grown);
}
