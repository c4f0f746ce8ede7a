// The framework's message boxes on Qt widgets: the handlers of messages.h
// that wait for the user. Every program with windows uses these, so that a
// text from outside (a file name, a title read from a file) is shown the same
// way everywhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QMessageBox;

namespace fw {

// The box of a question with answers of its own, as ask_choice shows it:
// one button per answer, in order, the last one also taken by Escape.
std::unique_ptr<QMessageBox> make_choice_box(const std::string& caption, const std::string& text,
                                             const std::vector<std::string>& answers, int first_choice);

// Installs the message box, the save-changes question, the yes/no question
// and the question with answers of its own, titled caption, over the
// current active window, and the busy cursor. Their texts are
// shown as written: a text that looks like markup is never rendered as such.
void install_message_boxes(const std::string& caption);

}  // namespace fw
