// The framework's questions and messages (framework/document/messages.h)
// in the system's boxes, titled with the program's name and shown in front
// of its active window: the save-changes question, yes/no, a question with
// answers of its own (a task dialog) and the busy cursor.
#pragma once

#include <string>

namespace win32 {

void install_document_messages(const std::string& caption);

}  // namespace win32
