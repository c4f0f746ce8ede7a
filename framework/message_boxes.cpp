#include "framework/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "framework/messages.h"

namespace fw {

namespace {

int show_box(QMessageBox::Icon icon, const QString& caption, const std::string& text,
             QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, caption, QString::fromStdString(text), buttons, QApplication::activeWindow());
  // Qt would take a text whose first line holds a tag for rich text.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(default_button);
  return box.exec();
}

}  // namespace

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
      default:
        return save_answer::cancel;
    }
  });
  set_yes_no_handler([title](const std::string& text) {
    return show_box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No) == QMessageBox::Yes;
  });
}

}  // namespace fw
