// The framework's modal questions and its trace line, behind replaceable
// handlers: the windowed application installs boxes that wait for the user,
// tests install handlers that read the text and give the answer they want.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fw {

// What a message box says by its icon: something went wrong, or a plain
// piece of information (help).
enum class box_icon { warning, information };

// A modal message box with a single OK button.
void message_box(const std::string& text, box_icon icon = box_icon::warning);

enum class save_answer { yes, no, cancel };

// The save-changes question asked before a modified document is dropped;
// name is the document's title.
save_answer ask_save_changes(const std::string& name);

// A yes/no question; true for yes.
bool ask_yes_no(const std::string& text);

// A question with answers of its own ("Overwrite", "Reload", "Cancel"):
// the index of the one chosen. The last answer is the one that Escape and
// the close box give; first_choice is the default button.
int ask_choice(const std::string& text, const std::vector<std::string>& answers, int first_choice = 0);

// Tells the user that the program is waiting for something outside it (a
// file another program holds): a busy cursor while busy, and the windows
// kept drawn. Calls may repeat while the wait goes on.
void show_busy(bool busy);

using choice_handler = std::function<int(const std::string& text, const std::vector<std::string>& answers,
                                         int first_choice)>;
using busy_handler = std::function<void(bool busy)>;
using message_box_handler = std::function<void(const std::string& text, box_icon icon)>;
using save_changes_handler = std::function<save_answer(const std::string& name)>;
using yes_no_handler = std::function<bool(const std::string& text)>;

// Each returns the handler it replaces. An empty handler restores the one
// that writes the text on standard error (and answers Cancel or No), for
// programs that have no windows.
message_box_handler set_message_box_handler(message_box_handler handler);
save_changes_handler set_save_changes_handler(save_changes_handler handler);
yes_no_handler set_yes_no_handler(yes_no_handler handler);
choice_handler set_choice_handler(choice_handler handler);
busy_handler set_busy_handler(busy_handler handler);

// The framework's question text for a document of this name.
std::string save_changes_text(const std::string& name);

// One diagnostic line on standard error; text carries its own line break.
void trace(const char* text);

}  // namespace fw
