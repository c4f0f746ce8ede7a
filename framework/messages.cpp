#include "framework/messages.h"

#include <cstdio>
#include <utility>

namespace fw {

namespace {

// The default icon serves the direct calls below; a call through the handler passes both
// arguments.
void print_message(const std::string& text, box_icon = box_icon::warning) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

// With nobody to ask, Cancel is the answer that neither saves nor drops the document.
save_answer print_save_changes(const std::string& name) {
  print_message(save_changes_text(name));
  return save_answer::cancel;
}

bool print_question(const std::string& text) {
  print_message(text);
  return false;
}

message_box_handler& message_handler() {
  static message_box_handler handler = print_message;
  return handler;
}

save_changes_handler& save_handler() {
  static save_changes_handler handler = print_save_changes;
  return handler;
}

yes_no_handler& question_handler() {
  static yes_no_handler handler = print_question;
  return handler;
}

template <typename Handler>
Handler replace(Handler& slot, Handler handler, Handler fallback) {
  Handler old = std::move(slot);
  slot = handler ? std::move(handler) : std::move(fallback);
  return old;
}

}  // namespace

void message_box(const std::string& text, box_icon icon) { message_handler()(text, icon); }

save_answer ask_save_changes(const std::string& name) { return save_handler()(name); }

bool ask_yes_no(const std::string& text) { return question_handler()(text); }

message_box_handler set_message_box_handler(message_box_handler handler) {
  return replace(message_handler(), std::move(handler), message_box_handler(print_message));
}

save_changes_handler set_save_changes_handler(save_changes_handler handler) {
  return replace(save_handler(), std::move(handler), save_changes_handler(print_save_changes));
}

yes_no_handler set_yes_no_handler(yes_no_handler handler) {
  return replace(question_handler(), std::move(handler), yes_no_handler(print_question));
}

std::string save_changes_text(const std::string& name) { return "Save changes to " + name + "?"; }

void trace(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace fw
