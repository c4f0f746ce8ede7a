#include "framework/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "framework/document/messages.h"

namespace fw {

namespace {

int show_box(QMessageBox::Icon icon, const QString& caption, const std::string& text,
             QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, caption, QString::fromStdString(text), buttons, QApplication::activeWindow());
  // Qt would take a text whose first line holds a tag for rich text.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(default_button);
  // Blocks in a nested event loop and returns the value of the standard button pressed, which the
  // callers compare with QMessageBox::Yes and the like.
  return box.exec();
}

}  // namespace

std::unique_ptr<QMessageBox> make_choice_box(const std::string& caption, const std::string& text,
                                             const std::vector<std::string>& answers, int first_choice) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QString::fromStdString(caption),
                                           QString::fromStdString(text), QMessageBox::NoButton,
                                           QApplication::activeWindow());
  box->setTextFormat(Qt::PlainText);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const bool last = i + 1 == answers.size();
    QPushButton* button = box->addButton(QString::fromStdString(answers[i]),
                                         last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    // The index travels with the button, because clickedButton() gives a pointer and no position.
    // Of three answers the buttons carry 0, 1 and 2, and only 2 has the reject role.
    button->setProperty("answer", static_cast<int>(i));
    if (static_cast<int>(i) == first_choice) box->setDefaultButton(button);
    if (last) box->setEscapeButton(button);
  }
  return box;
}

void install_message_boxes(const std::string& caption) {
  const QString title = QString::fromStdString(caption);
  set_message_box_handler([title](const std::string& text, box_icon icon) {
    show_box(icon == box_icon::warning ? QMessageBox::Warning : QMessageBox::Information, title, text,
             QMessageBox::Ok, QMessageBox::Ok);
  });
  set_save_changes_handler([title](const std::string& name) {
    switch (show_box(QMessageBox::Question, title, save_changes_text(name),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
      case QMessageBox::Yes:
        return save_answer::yes;
      case QMessageBox::No:
        return save_answer::no;
      // Closing the box or pressing Escape lands here as well as Cancel, so nothing but a plain No
      // gives up the changes.
      default:
        return save_answer::cancel;
    }
  });
  set_choice_handler([caption](const std::string& text, const std::vector<std::string>& answers, int first_choice) {
    std::unique_ptr<QMessageBox> box = make_choice_box(caption, text, answers, first_choice);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    // With no button clicked the last answer counts, as for Escape: index 2 of three.
    return clicked != nullptr ? clicked->property("answer").toInt() : static_cast<int>(answers.size()) - 1;
  });
  set_busy_handler([](bool busy) {
    // Qt stacks override cursors, so repeated busy calls must not push a second one; the end of
    // the wait empties the stack.
    if (busy && QApplication::overrideCursor() == nullptr) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!busy)
      while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    // The windows stay drawn while the program waits.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  set_yes_no_handler([title](const std::string& text) {
    return show_box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No) == QMessageBox::Yes;
  });
}

}  // namespace fw
