#include "setup/wizard/wizard_text.h"

#include <utility>

#include "platform/utf8_path.h"
#include "setup/command_line.h"

namespace {

// The first size - 1 characters of text: what a buffer of size bytes holds.
std::string cut(std::string text, std::size_t size) {
  if (text.size() >= size) text.resize(size - 1);
  return text;
}

std::string message(std::string text) { return cut(std::move(text), MESSAGE_SIZE); }

// A null text, which the error table never gives, shows as empty.
std::string text_of(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

std::string title_line(const setup_config& config) {
  return message(std::string(config.get_app_title()) + " Application Setup...");
}

std::string welcome_message(const setup_config& config) {
  return message(std::string("This program will setup and install the ") + config.get_app_title() +
                 " application on your computer.  " + config.get_app_desc() +
                 "  You may abort the setup by pressing the Cancel button at any time.\n\n"
                 "Press the Next button below to continue...");
}

std::string install_message(const setup_config& config) {
  return message(std::string("Installing the ") + config.get_app_title() + " application to " +
                 shown_path(config.get_install_path()) +
                 ".  Press the cancel button to abort the installation.");
}

std::string waiting_message(const setup_config& config) {
  return message(std::string("Another setup of ") + config.get_app_title() +
                 " is running; this one waits until it has ended.");
}

std::string lock_refused_message(const std::string& path) {
  return message("The lock " + shown_path(path) +
                 " belongs to another user or is a link, so this setup does not use it: another "
                 "setup of the same application could run at the same time.");
}

std::string closing_message(const setup_config& config, const std::string& log,
                            const std::string& script) {
  std::string text = std::string("The setup of ") + config.get_app_title() +
                     " did not finish.  What it installed before it ended stays";
  if (!script.empty())
    return message(text + "; the setup log " + shown_path(log) + " lists it, and " + shown_path(script) +
                   " removes it.");
  if (!log.empty())
    return message(text + "; the setup log " + shown_path(log) +
                   " lists it, but no uninstall program could be put beside it.  Remove the "
                   "files it lists by hand.");
  return message(text + "; no setup log could be made, so remove what it installed in " +
                 shown_path(config.get_install_path()) + " by hand.");
}

std::string rolled_back_message(const setup_config& config, bool complete,
                                const std::string& summary) {
  const std::string text = std::string("The setup of ") + config.get_app_title() + " did not finish";
  if (complete) return message(text + ".  What it installed has been removed.");
  return message(text + ", and not all that it installed could be removed.  " + summary);
}

std::string earlier_kept_message(const std::string& summary) {
  return message("Not all of the earlier install could be removed before this one.  " + summary);
}

std::string complete_message(const setup_config& config) {
  return message(std::string("The ") + config.get_app_title() +
                 " application has been installed.  If have problems or questions about the "
                 "program:\n\n     E-Mail: " +
                 config.get_app_email() + "\n     Web Site: " + config.get_app_website() +
                 "\n\nPress the Finish button below to exit setup...");
}

std::string load_config_detail(const std::string& config) {
  if (config == DEFAULT_CONFIG) return DETAIL_LOAD_CONFIG;
  return "Error loading setup config file '" + config + "'!";
}

std::string setup_error_text(const std::string& detail, const char* message_text,
                             const setup_config& config) {
  return message(cut(detail, DETAIL_SIZE) + "\n     Reported Error: " + text_of(message_text) +
                 "\n\nThe setup program has been halted by an error.  For assistance you may "
                 "contact:\n          " +
                 config.get_app_email() + "\n\nAborting Setup...");
}
