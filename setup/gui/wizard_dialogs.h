// The boxes and folder dialogs that the wizard opens over its pages, behind
// replaceable hooks: the program shows Qt's message boxes and folder
// dialogs, tests install hooks that read what is asked and answer it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMessageBox;
class QWidget;

namespace setup_gui {

enum class box_kind {
  error,     // "Setup Error": OK
  warning,   // "Setup Warning": OK
  question,  // "Cancel Setup": Yes and No
  information,  // "Setup": OK
};

// A message box owned by owner (null: no window behind it). True for Yes; an
// OK box gives true.
bool message_box(QWidget* owner, box_kind kind, const std::string& caption,
                 const std::string& text);

// A folder dialog owned by owner, titled title, opening in start. The folder
// chosen, or nothing when the dialog was cancelled.
std::optional<std::string> choose_folder(QWidget* owner, const std::string& title,
                                         const std::string& start);

using message_box_hook = std::function<bool(QWidget* owner, box_kind kind,
                                            const std::string& caption, const std::string& text)>;
using folder_dialog_hook = std::function<std::optional<std::string>(
    QWidget* owner, const std::string& title, const std::string& start)>;

// Each returns the hook it replaces; an empty hook restores Qt's own.
message_box_hook set_message_box_hook(message_box_hook hook);
folder_dialog_hook set_folder_dialog_hook(folder_dialog_hook hook);

// The message box that Qt's hook shows, not yet shown; its text is shown as
// written, never as markup.
std::unique_ptr<QMessageBox> make_message_box(QWidget* owner, box_kind kind,
                                              const std::string& caption,
                                              const std::string& text);

}  // namespace setup_gui
