#include "setup/cli/cli_wizard.h"
#include "setup/cli/package_check_mode.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <istream>
#include <optional>
#include <ostream>

#include "lib/generr.h"
#include "lib/genstrin.h"
#include "platform/interrupt.h"
#include "setup/command_line.h"
#include "platform/process.h"
#include "setup/engine/install.h"
#include "setup/wizard/wizard.h"
#include "setup/wizard/wizard_choices.h"
#include "setup/wizard/wizard_text.h"

namespace {

constexpr char PROGRAM[] = "setup-cli";

constexpr char USAGE[] =
    "Usage: setup-cli [--config FILE] [--unattended [--dir FOLDER]\n"
    "                 [--shortcut-folder FOLDER | --no-shortcut] [--overwrite skip|overwrite]\n"
    "                 [--quiet]]\n"
    "                 [--help] [--version]\n"
    "       setup-cli --check-package FOLDER\n";

constexpr char HELP[] =
    "Installs the application that a setup configuration describes, page by page:\n"
    "Welcome, the install folder, the files, a shortcut in the Programs folder and\n"
    "Complete.\n"
    "\n"
    WIZARD_CONFIG_OPTION_HELP
    "  --unattended       ask nothing: each page takes its default or the answer\n"
    "                     given here; --yes is the same\n"
    WIZARD_FOLDER_OPTIONS_HELP
    WIZARD_QUIET_OPTION_HELP
    WIZARD_OVERWRITE_OPTION_HELP
    "  --check-package FOLDER   only checks that the package folder installs, as\n"
    "                     setup-pack does before it packs it: prints the\n"
    "                     configuration read, and each problem found\n"
    "\n"
    "Each page names its keys: Enter takes the page's default, c asks to cancel.\n"
    "A folder typed on the folder pages replaces the one shown (a folder named c\n"
    "is typed as ./c; the shortcut folder is relative to the Programs folder, .\n"
    "being the Programs folder itself). Ctrl-C while the files are copied asks\n"
    "to cancel before the next file; the end of the input cancels.\n"
    "\n";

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

class terminal_wizard : public wizard_frontend {
 public:
  // A quiet run shows its pages on pages, which shows nothing, and only its
  // closing texts on out.
  terminal_wizard(std::istream& in, std::ostream& pages, std::ostream& out, std::ostream& err,
                  const wizard_options& options)
      : in_(in), out_(pages), closing_out_(out), err_(err), options_(options) {}

  // ---- The pages -------------------------------------------------------------

  void begin(const std::string& title_line) override {
    out_ << escape_controls(title_line) << "\n";
  }

  page_end welcome_page(const std::string& message) override {
    open_page(CAPTION_WELCOME, message);
    return page_answer(ask({{"", BUTTON_NEXT}, {"c", BUTTON_CANCEL}}, KEYS_ONLY));
  }

  page_end directory_page(std::string& folder, const std::string& note) override {
    open_page(CAPTION_DIRECTORY, std::string(DIRECTORY_TEXT) + "\n" + DIRECTORY_LABEL + " " + folder +
                                     (note.empty() ? "" : "\n" + note));
    reply answer = ask({{"", BUTTON_INSTALL}, {"c", BUTTON_CANCEL}}, TAKES_TEXT, 0,
                       options_.answers.dir ? &*options_.answers.dir : nullptr);
    if (answer.kind == reply_kind::text) folder = answer.text;
    return page_answer(answer);
  }

  void install_page(const std::string& message) override {
    show_page(CAPTION_INSTALL, message);
    out_ << "[Ctrl-C] " << BUTTON_CANCEL << "\n";
    interrupts_ = std::make_unique<interrupt_watch>();
  }

  void end_install_page() override { interrupts_.reset(); }

  page_end shortcut_page(std::string& folder, const std::string& programs) override {
    open_page(CAPTION_SHORTCUT, std::string(SHORTCUT_TEXT) + "\n" + SHORTCUT_LABEL + " " + folder +
                                    "\n(below " + programs + ")");
    const unattended_answers& given = options_.answers;
    reply answer = ask({{"", BUTTON_CONTINUE}, {"s", BUTTON_SKIP}}, TAKES_TEXT,
                       given.no_shortcut ? 1 : 0,
                       given.shortcut_folder ? &*given.shortcut_folder : nullptr);
    if (answer.kind == reply_kind::text) folder = answer.text;
    return page_answer(answer);
  }

  void complete_page(const std::string& message) override {
    if (&out_ != &closing_out_) closing_out_ << escape_controls(message) << "\n";
    show_page(CAPTION_COMPLETE, message);
    ask({{"", BUTTON_FINISH}}, KEYS_ONLY);
  }

  // True for Yes and at the end of the input. After No the page that was
  // shown asks again, without being shown once more.
  bool confirm_cancel() override {
    show_page(CAPTION_CANCEL, CANCEL_QUESTION);
    reply answer = ask({{"y", "Yes"}, {"n", "No"}}, KEYS_ONLY);
    const bool yes = answer.kind == reply_kind::end_of_input || answer.button == 0;
    if (!yes) asking_again_ = page_;
    return yes;
  }

  // Enter, the end of the input and an unattended run take Yes.
  bool confirm_rollback() override {
    show_page(CAPTION_SETUP, ROLLBACK_QUESTION);
    reply answer = ask({{"y", "Yes"}, {"n", "No"}}, ENTER_DEFAULT);
    return answer.kind == reply_kind::end_of_input || answer.button == 0;
  }

  void warning(const std::string& text) override { show_box(CAPTION_SETUP_WARNING, text); }

  void fatal_error(const std::string& text) override { show_box(CAPTION_SETUP_ERROR, text); }

  void closing(const std::string& text) override {
    closing_out_ << "\n" << escape_controls(text) << "\n";
  }

  // ---- The install run's questions -----------------------------------------

  void show_progress(const char* position, const char* destination) override {
    out_ << position << "  " << escape_controls(destination) << "\n";
  }

  // Cancel cannot be pressed while a file is copied; an interrupt then asks
  // the question before the next file, or the next piece of a large one.
  bool cancel_requested() override { return interrupts_ != nullptr && interrupts_->take(); }

  overwrite_answer ask_overwrite(const char* destination) override {
    show_page(CAPTION_OVERWRITE, std::string(OVERWRITE_TEXT_BEFORE) + "\n    " + destination +
                                     "\n" + OVERWRITE_TEXT_AFTER + "\n" + OVERWRITE_ADVICE);
    static constexpr overwrite_answer answers[] = {
        overwrite_answer::skip, overwrite_answer::overwrite, overwrite_answer::abort};
    const std::size_t unattended = options_.answers.overwrite == overwrite_answer::skip ? 0 : 1;
    reply answer = ask({{"s", BUTTON_SKIP}, {"o", BUTTON_OVERWRITE}, {"a", BUTTON_ABORT}},
                       ENTER_DEFAULT, unattended);
    if (answer.kind == reply_kind::end_of_input) return overwrite_answer::abort;
    return answers[answer.button];
  }

 private:
  // How an answer that names no key is taken.
  enum ask_mode { KEYS_ONLY, ENTER_DEFAULT, TAKES_TEXT };

  std::istream& in_;
  std::ostream& out_;
  std::ostream& closing_out_;
  std::ostream& err_;
  const wizard_options& options_;
  std::unique_ptr<interrupt_watch> interrupts_;  // while the files are installed
  std::string page_;           // the caption of the page last opened
  std::string asking_again_;   // that page, after the cancel question's No

  // The first button goes forward, the second cancels (or skips); the end
  // of the input closes the page.
  static page_end page_answer(const reply& answer) {
    if (answer.kind == reply_kind::end_of_input) return page_end::closed;
    if (answer.kind == reply_kind::button && answer.button == 1) return page_end::cancel;
    return page_end::forward;
  }

  // A page of the sequence; after a No to the cancel question it is on the
  // screen still.
  void open_page(const char* caption, const std::string& text) {
    if (asking_again_ == caption) {
      asking_again_.clear();
      return;
    }
    asking_again_.clear();
    page_ = caption;
    show_page(caption, text);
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

  // Shows the buttons and waits for one of them, or for typed text when the
  // mode takes it. The first button is the default: Enter presses it in the
  // mode ENTER_DEFAULT. An unattended run reads nothing: it presses the
  // button unattended (the default unless its options say otherwise), or
  // types the text given for the page.
  reply ask(std::initializer_list<button> buttons, ask_mode mode, std::size_t unattended = 0,
            const std::string* unattended_text = nullptr) {
    for (;;) {
      show_buttons(buttons, mode);
      reply answer;
      if (options_.yes) {
        if (unattended_text != nullptr) {
          out_ << escape_controls(*unattended_text) << "\n";
          answer.kind = reply_kind::text;
          answer.text = *unattended_text;
          return answer;
        }
        out_ << buttons.begin()[unattended].text << "\n";
        answer.kind = reply_kind::button;
        answer.button = unattended;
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

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

int run_terminal_wizard(const wizard_options& options, const std::string& program_dir,
                        std::istream& in, std::ostream& out, std::ostream& err,
                        SETUP_TYPE& setup) {
  std::ostream nowhere(nullptr);
  terminal_wizard frontend(in, options.quiet ? nowhere : out, out, err, options);
  const config_request request{options.config, options.config_given, program_dir};
  return run_wizard(setup, frontend, request);
}

int run_setup_cli(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                  std::ostream& err, SETUP_TYPE& setup) {
  if (!arguments.empty() && arguments[0] == CHECK_PACKAGE_OPTION)
    return run_package_check(arguments, out, err);
  wizard_options parsed;
  const std::string problem = parse_wizard_arguments(arguments, parsed);
  static const std::string help = std::string(HELP) + SETUP_EXIT_STATUS_HELP;
  const program_texts program{PROGRAM,        SETUP_CLI_VERSION, VERSION_BLOCK, USAGE, help.c_str(),
                              SETUP_CLI_DONE, SETUP_CLI_USAGE};
  if (std::optional<int> status = answer_without_run(program, problem, parsed, out, err))
    return *status;
  return run_terminal_wizard(parsed, folder_of(running_program_path()), in, out, err, setup);
}
