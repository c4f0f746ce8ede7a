#include "setup/uninstal/gui/uninstal_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace {

// Texts from the log are shown as they are: a title that looks like markup
// is not rendered as such.
int show_box(QMessageBox::Icon icon, const std::string& caption, const std::string& text,
             QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), buttons);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(default_button);
  return box.exec();
}

}  // namespace

uninstal_window::uninstal_window(int& argc, char** argv)
    : application_(std::make_unique<QApplication>(argc, argv)) {}

uninstal_window::~uninstal_window() = default;

bool uninstal_window::ask(const std::string& caption, const std::string& question) {
  return show_box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No,
                  QMessageBox::No) == QMessageBox::Yes;
}

void uninstal_window::tell(const std::string& caption, const std::string& text, bool problem) {
  show_box(problem ? QMessageBox::Warning : QMessageBox::Information, caption, text,
           QMessageBox::Ok, QMessageBox::Ok);
}
