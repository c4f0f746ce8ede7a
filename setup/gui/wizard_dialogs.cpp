#include "setup/gui/wizard_dialogs.h"

#include <utility>

#include <QFileDialog>
#include <QMessageBox>
#include <QString>

#include "framework/document/replaceable.h"

namespace setup_gui {

namespace {

bool qt_message_box(QWidget* owner, box_kind kind, const std::string& caption,
                    const std::string& text) {
  std::unique_ptr<QMessageBox> box = make_message_box(owner, kind, caption, text);
  // Compared with No, not Yes, so that an OK box gives true as well.
  return box->exec() != QMessageBox::No;
}

std::optional<std::string> qt_choose_folder(QWidget* owner, const std::string& title,
                                            const std::string& start) {
  QString folder = QFileDialog::getExistingDirectory(owner, QString::fromLocal8Bit(title.c_str()),
                                                     QString::fromLocal8Bit(start.c_str()));
  // Qt gives an empty string for a cancelled dialog; callers get nullopt and leave their box as it
  // is.
  if (folder.isEmpty()) return std::nullopt;
  return std::string(folder.toLocal8Bit().constData());
}

fw::replaceable<message_box_hook>& box_slot() {
  // A static inside the function is made at first use, so the slot is ready whenever the first
  // call or hook setting comes.
  static fw::replaceable<message_box_hook> hook{qt_message_box};
  return hook;
}

fw::replaceable<folder_dialog_hook>& folder_slot() {
  static fw::replaceable<folder_dialog_hook> hook{qt_choose_folder};
  return hook;
}

}  // namespace

bool message_box(QWidget* owner, box_kind kind, const std::string& caption,
                 const std::string& text) {
  return box_slot()(owner, kind, caption, text);
}

std::optional<std::string> choose_folder(QWidget* owner, const std::string& title,
                                         const std::string& start) {
  return folder_slot()(owner, title, start);
}

message_box_hook set_message_box_hook(message_box_hook hook) {
  // The hook that was in place is handed back, so a caller can install it again afterwards.
  return box_slot().replace(std::move(hook));
}

folder_dialog_hook set_folder_dialog_hook(folder_dialog_hook hook) {
  return folder_slot().replace(std::move(hook));
}

std::unique_ptr<QMessageBox> make_message_box(QWidget* owner, box_kind kind,
                                              const std::string& caption,
                                              const std::string& text) {
  // These starting values are those of box_kind::error, which has no branch below; a kind added
  // without one would look like an error with OK.
  QMessageBox::Icon icon = QMessageBox::Critical;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  QMessageBox::StandardButton default_button = QMessageBox::Ok;
  if (kind == box_kind::warning) icon = QMessageBox::Warning;
  if (kind == box_kind::information) icon = QMessageBox::Information;
  if (kind == box_kind::question) {
    icon = QMessageBox::Question;
    buttons = QMessageBox::Yes | QMessageBox::No;
    default_button = QMessageBox::Yes;
  }
  // The box is owned twice, by the unique_ptr and by its Qt parent, so it has to be destroyed
  // before owner is.
  auto box = std::make_unique<QMessageBox>(icon, QString::fromLocal8Bit(caption.c_str()),
                                           QString::fromLocal8Bit(text.c_str()), buttons, owner);
  // A title from setup.ini that looks like markup stays text.
  box->setTextFormat(Qt::PlainText);
  // Enter gives this answer, Yes for a question. The button has to be in the box already, which
  // the constructor saw to.
  box->setDefaultButton(default_button);
  // Escape answers No; an OK box closes with OK.
  box->setEscapeButton(kind == box_kind::question ? QMessageBox::No : QMessageBox::Ok);
  // Over its owner's window, which takes no input meanwhile.
  box->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  return box;
}

}  // namespace setup_gui
