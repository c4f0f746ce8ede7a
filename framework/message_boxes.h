// The framework's message boxes on Qt widgets: the handlers of messages.h
// that wait for the user. Every program with windows uses these, so that a
// text from outside (a file name, a title read from a file) is shown the same
// way everywhere.
#pragma once

#include <string>

namespace fw {

// Installs the message box, the save-changes question and the yes/no
// question, titled caption, over the current active window. Their texts are
// shown as written: a text that looks like markup is never rendered as such.
void install_message_boxes(const std::string& caption);

}  // namespace fw
