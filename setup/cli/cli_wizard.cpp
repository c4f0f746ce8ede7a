#include "setup/cli/cli_wizard.h"

#include <cstring>
#include <initializer_list>
#include <istream>
#include <optional>
#include <ostream>

#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/interrupt.h"
#include "setup/command_line.h"
#include "setup/install.h"
#include "setup/wizard_choices.h"
#include "setup/wizard_text.h"

namespace {

constexpr char PROGRAM[] = "setup-cli";

constexpr char USAGE[] = "Usage: setup-cli [--config FILE] [--yes] [--help] [--version]\n";

constexpr char HELP[] =
    "Installs the application that a setup configuration describes, page by page:\n"
    "Welcome, the install folder, the files, a shortcut in the Programs folder and\n"
    "Complete. The files to install are found relative to the current folder.\n"
    "\n"
    "  --config FILE  the configuration to read (setup.ini in the current folder)\n"
    "  --yes          take every page's default without asking; another version of\n"
    "                 a file already installed is skipped\n"
    "\n"
    "Each page names its keys: Enter takes the page's default, c asks to cancel.\n"
    "A folder typed on the folder pages replaces the one shown (a folder named c\n"
    "is typed as ./c; the shortcut folder is relative to the Programs folder, .\n"
    "being the Programs folder itself). Ctrl-C while the files are copied asks\n"
    "to cancel before the next file; the end of the input cancels.\n"
    "\n"
    "Exit status: 0 installed or cancelled, 1 the setup failed, 2 bad arguments.\n";

// An answer without its line end and the blanks around it.
std::string trimmed(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  trim_right(line.data());
  return skip_whitespace(line.c_str());
}

bool is_key(const std::string& answer, const char* key) {
  return answer.size() == std::strlen(key) &&
         strnicmp(answer.c_str(), key, static_cast<unsigned>(answer.size())) == 0;
}

// One button of a page and the key that presses it; the empty key is Enter.
struct button {
  const char* key;
  const char* text;
};

enum class reply_kind { button, text, end_of_input };

struct reply {
  reply_kind kind = reply_kind::end_of_input;
  std::size_t button = 0;  // which one was pressed
  std::string text;        // what was typed instead
};

class terminal_wizard : public install_frontend {
 public:
  terminal_wizard(SETUP_TYPE& setup, std::istream& in, std::ostream& out, std::ostream& err,
                  bool yes)
      : setup_(setup), in_(in), out_(out), err_(err), yes_(yes) {}

  int run(const std::string& config) {
    if (!setup_.load_config(config.c_str())) return fatal(load_config_detail(config), error_code);
    out_ << escape_controls(title_line(setup_)) << "\n";
    if (!welcome_page() || !directory_page()) return cancelled();
    install_result result = install_page();
    if (result.no_setup_log) warn(NO_SETUP_LOG_WARNING);
    if (install_failed(result)) return fatal(result.detail, result.error);
    if (result.outcome != install_outcome::complete) return cancelled();
    if (!shortcut_page()) return fatal(DETAIL_SHORTCUT, error_code);
    setup_.close_setup_log();
    complete_page();
    return SETUP_CLI_DONE;
  }

  // ---- The install run's questions -----------------------------------------

  void show_progress(const char* position, const char* destination) override {
    out_ << position << "  " << escape_controls(destination) << "\n";
  }

  // Cancel cannot be pressed while a file is copied; an interrupt then asks
  // the question before the next one.
  bool cancel_confirmed() override {
    return interrupts_ != nullptr && interrupts_->take() && confirm_cancel();
  }

  overwrite_answer ask_overwrite(const char* destination) override {
    show_page(CAPTION_OVERWRITE, std::string(OVERWRITE_TEXT_BEFORE) + "\n    " + destination +
                                     "\n" + OVERWRITE_TEXT_AFTER + "\n" + OVERWRITE_ADVICE);
    static constexpr overwrite_answer answers[] = {
        overwrite_answer::skip, overwrite_answer::overwrite, overwrite_answer::abort};
    reply answer =
        ask({{"s", BUTTON_SKIP}, {"o", BUTTON_OVERWRITE}, {"a", BUTTON_ABORT}}, ENTER_DEFAULT);
    if (answer.kind == reply_kind::end_of_input) return overwrite_answer::abort;
    return answers[answer.button];
  }

 private:
  // How an answer that names no key is taken.
  enum ask_mode { KEYS_ONLY, ENTER_DEFAULT, TAKES_TEXT };

  SETUP_TYPE& setup_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  const bool yes_;
  interrupt_watch* interrupts_ = nullptr;  // while the files are installed

  // ---- Pages ---------------------------------------------------------------

  // False when Cancel was confirmed.
  bool welcome_page() {
    show_page(CAPTION_WELCOME, welcome_message(setup_));
    for (;;) {
      reply answer = ask({{"", BUTTON_NEXT}, {"c", BUTTON_CANCEL}}, KEYS_ONLY);
      if (answer.kind == reply_kind::end_of_input) return false;
      if (answer.button == 0) return true;
      if (confirm_cancel()) return false;
    }
  }

  // Stores the install folder that ended the page; false when Cancel was
  // confirmed.
  bool directory_page() {
    show_page(CAPTION_DIRECTORY, std::string(DIRECTORY_TEXT) + "\n" + DIRECTORY_LABEL + " " +
                                     setup_.get_install_path());
    for (;;) {
      reply answer = ask({{"", BUTTON_INSTALL}, {"c", BUTTON_CANCEL}}, TAKES_TEXT);
      if (answer.kind == reply_kind::end_of_input) return false;
      if (answer.kind == reply_kind::button && answer.button == 1) {
        if (confirm_cancel()) return false;
        continue;
      }
      store_install_path(setup_, answer.kind == reply_kind::text ? answer.text : "");
      return true;
    }
  }

  install_result install_page() {
    show_page(CAPTION_INSTALL, install_message(setup_));
    out_ << "[Ctrl-C] " << BUTTON_CANCEL << "\n";
    interrupt_watch interrupts;
    interrupts_ = &interrupts;
    install_result result = run_install(setup_, *this);
    interrupts_ = nullptr;
    return result;
  }

  // Skip and the end of the input make no shortcut. False when the shortcut
  // could not be made, with error_code telling why.
  bool shortcut_page() {
    const std::string programs = programs_folder();
    if (programs.empty()) {
      show_box(CAPTION_SETUP_WARNING, NO_PROGRAMS_FOLDER_WARNING);
      return true;
    }
    show_page(CAPTION_SHORTCUT, std::string(SHORTCUT_TEXT) + "\n" + SHORTCUT_LABEL + " " +
                                    default_shortcut_folder(setup_) + "\n(below " + programs + ")");
    reply answer = ask({{"", BUTTON_CONTINUE}, {"s", BUTTON_SKIP}}, TAKES_TEXT);
    if (answer.kind == reply_kind::end_of_input) return true;
    if (answer.kind == reply_kind::button && answer.button == 1) return true;
    return create_shortcut_below(
        setup_, programs, answer.kind == reply_kind::text ? answer.text : default_shortcut_folder(setup_));
  }

  void complete_page() {
    show_page(CAPTION_COMPLETE, complete_message(setup_));
    ask({{"", BUTTON_FINISH}}, KEYS_ONLY);
  }

  // True for Yes and at the end of the input.
  bool confirm_cancel() {
    show_page(CAPTION_CANCEL, CANCEL_QUESTION);
    reply answer = ask({{"y", "Yes"}, {"n", "No"}}, KEYS_ONLY);
    return answer.kind == reply_kind::end_of_input || answer.button == 0;
  }

  int cancelled() {
    setup_.close_setup_log();
    return SETUP_CLI_DONE;
  }

  int fatal(const std::string& detail, std::int32_t code) {
    show_box(CAPTION_SETUP_ERROR,
             setup_error_text(detail, err_handler.get_error_msg(code), setup_));
    setup_.close_setup_log();
    return SETUP_CLI_FAILED;
  }

  // ---- The terminal --------------------------------------------------------
  // Texts from the configuration reach the terminal with their control
  // characters escaped.

  void show_page(const char* caption, const std::string& text) {
    out_ << "\n[" << caption << "]\n" << escape_controls(text) << "\n";
  }

  void show_box(const char* caption, const std::string& text) {
    err_ << "[" << caption << "]\n" << escape_controls(text) << "\n";
  }

  // The "Setup Warning" as one line.
  void warn(const char* text) { err_ << PROGRAM << ": " << CAPTION_SETUP_WARNING << ": " << text << "\n"; }

  // Shows the buttons and waits for one of them, or for typed text when the
  // mode takes it. The first button is the default: Enter presses it in the
  // mode ENTER_DEFAULT, and --yes takes it without reading.
  reply ask(std::initializer_list<button> buttons, ask_mode mode) {
    for (;;) {
      show_buttons(buttons, mode);
      reply answer;
      if (yes_) {
        out_ << buttons.begin()->text << "\n";
        answer.kind = reply_kind::button;
        return answer;
      }
      std::string line;
      if (!std::getline(in_, line)) {
        out_ << "\n";
        return answer;
      }
      answer.text = trimmed(line);
      for (std::size_t index = 0; index < buttons.size(); ++index) {
        const button& choice = buttons.begin()[index];
        if (is_key(answer.text, choice.key) ||
            (answer.text.empty() && on_enter(choice, index, mode))) {
          answer.kind = reply_kind::button;
          answer.button = index;
          return answer;
        }
      }
      if (mode == TAKES_TEXT) {
        answer.kind = reply_kind::text;
        return answer;
      }
    }
  }

  static bool on_enter(const button& choice, std::size_t index, ask_mode mode) {
    return *choice.key == '\0' || (index == 0 && mode == ENTER_DEFAULT);
  }

  // "[Enter] Next >>   [c] Cancel", then the prompt.
  void show_buttons(std::initializer_list<button> buttons, ask_mode mode) {
    for (std::size_t index = 0; index < buttons.size(); ++index) {
      const button& choice = buttons.begin()[index];
      std::string keys = choice.key;
      if (on_enter(choice, index, mode)) keys = keys.empty() ? "Enter" : "Enter/" + keys;
      out_ << (index == 0 ? "[" : "   [") << keys << "] " << choice.text;
    }
    if (mode == TAKES_TEXT) out_ << "   or type another folder";
    out_ << "\n> " << std::flush;
  }
};

}  // namespace

int run_setup_cli(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                  std::ostream& err, SETUP_TYPE& setup) {
  wizard_options parsed;
  const std::string problem = parse_wizard_arguments(arguments, parsed);
  const program_texts program{PROGRAM, SETUP_CLI_VERSION, USAGE, HELP, SETUP_CLI_DONE,
                              SETUP_CLI_USAGE};
  if (std::optional<int> status = answer_without_run(program, problem, parsed, out, err))
    return *status;
  return terminal_wizard(setup, in, out, err, parsed.yes).run(parsed.config);
}
