#include "framework/document/messages.h"

#include <cstdio>
#include <utility>

#include "framework/document/replaceable.h"

namespace fw {

namespace {

void print_message(const std::string& text, box_icon = box_icon::warning) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

save_answer print_save_changes(const std::string& name) {
  print_message(save_changes_text(name));
  return save_answer::cancel;
}

bool print_question(const std::string& text) {
  print_message(text);
  return false;
}

int print_choice(const std::string& text, const std::vector<std::string>& answers, int) {
  print_message(text);
  return answers.empty() ? 0 : static_cast<int>(answers.size()) - 1;
}

void ignore_busy(bool) {}

replaceable<choice_handler>& choice_asker() {
  static replaceable<choice_handler> handler{print_choice};
  return handler;
}

replaceable<busy_handler>& busy_shower() {
  static replaceable<busy_handler> handler{ignore_busy};
  return handler;
}

replaceable<message_box_handler>& message_handler() {
  static replaceable<message_box_handler> handler{print_message};
  return handler;
}

replaceable<save_changes_handler>& save_handler() {
  static replaceable<save_changes_handler> handler{print_save_changes};
  return handler;
}

replaceable<yes_no_handler>& question_handler() {
  static replaceable<yes_no_handler> handler{print_question};
  return handler;
}

}  // namespace

void message_box(const std::string& text, box_icon icon) { message_handler()(text, icon); }

save_answer ask_save_changes(const std::string& name) { return save_handler()(name); }

bool ask_yes_no(const std::string& text) { return question_handler()(text); }

int ask_choice(const std::string& text, const std::vector<std::string>& answers, int first_choice) {
  return choice_asker()(text, answers, first_choice);
}

void show_busy(bool busy) { busy_shower()(busy); }

choice_handler set_choice_handler(choice_handler handler) { return choice_asker().replace(std::move(handler)); }

busy_handler set_busy_handler(busy_handler handler) { return busy_shower().replace(std::move(handler)); }

message_box_handler set_message_box_handler(message_box_handler handler) {
  return message_handler().replace(std::move(handler));
}

save_changes_handler set_save_changes_handler(save_changes_handler handler) {
  return save_handler().replace(std::move(handler));
}

yes_no_handler set_yes_no_handler(yes_no_handler handler) {
  return question_handler().replace(std::move(handler));
}

std::string save_changes_text(const std::string& name) { return "Save changes to " + name + "?"; }

void trace(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace fw
