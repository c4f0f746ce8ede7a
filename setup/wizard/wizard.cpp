#include "setup/wizard/wizard.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "lib/generr.h"
#include "platform/instance_lock.h"
#include "platform/utf8_path.h"
#include "setup/engine/earlier_install.h"
#include "setup/engine/package_folders.h"
#include "setup/engine/rollback.h"
#include "setup/wizard/wizard_choices.h"
#include "setup/wizard/wizard_text.h"

namespace {

class wizard_run {
 public:
  wizard_run(SETUP_TYPE& setup, wizard_frontend& frontend) : setup_(setup), frontend_(frontend) {}

  int run(const config_request& request) {
    const config_location location = locate_config(request);
    // A folder looked in without a configuration leaves code 51, as a file
    // that cannot be opened does.
    if (location.path.empty() || !setup_.load_config(location.path.c_str())) {
      if (location.path.empty()) error_code = ERR_OPEN_FILE;
      std::string message = err_handler.get_error_msg(error_code);
      const std::string searched = searched_folders_text(request, location);
      if (location.path.empty() && !searched.empty()) message += "  " + searched;
      return fatal(load_config_detail(request.file), message);
    }
    setup_.config.set_package_folder(location.package_dir);
    frontend_.begin(title_line(setup_.config));

    if (!page_passed([&] { return frontend_.welcome_page(welcome_message(setup_.config)); }))
      return cancelled();
    if (!directory_page()) return cancelled();
    if (inside_package_temporary(setup_.config.get_install_path()))
      return fatal(INSTALL_FAILED_DETAIL,
                   inside_package_temporary_text(setup_.config.get_install_path()));

    frontend_.install_page(install_message(setup_.config));
    // Two setups of one title would mix their logs: the second waits.
    instance_lock lock;
    if (!wait_for_other_setups(lock)) {
      frontend_.end_install_page();
      return cancelled();
    }
    const install_result result = run_install(setup_, frontend_);
    if (!result.earlier_kept.empty()) frontend_.warning(earlier_kept_message(result.earlier_kept));
    // Both are shown while the install page is still up.
    if (result.no_setup_log) frontend_.warning(NO_SETUP_LOG_WARNING);
    if (result.no_uninstaller) frontend_.warning(NO_UNINSTALLER_WARNING);
    // From here on what was made is taken back or stays, as the user says.
    const bool made_something = result.outcome != install_outcome::setup_failed;
    if (install_failed(result)) {
      const int status =
          fatal(result.detail, with_reason(err_handler.get_error_msg(result.error), result.reason));
      if (made_something) ended_early(result);
      return status;
    }
    frontend_.end_install_page();
    if (result.outcome != install_outcome::complete) {
      const int status = cancelled();
      ended_early(result);
      return status;
    }

    if (!shortcut_page()) {
      const int status =
          fatal(DETAIL_SHORTCUT, with_reason(err_handler.get_error_msg(error_code), shortcut_reason_));
      ended_early(result);
      return status;
    }
    // What the install wrote, and the log, is on the disk before the user is
    // told the setup is done.
    make_install_durable(setup_);
    setup_.log.close_setup_log();
    frontend_.complete_page(complete_message(setup_.config));
    return SETUP_EXIT_DONE;
  }

 private:
  SETUP_TYPE& setup_;
  wizard_frontend& frontend_;
  std::string shortcut_reason_;  // why the shortcut could not be made

  // After a cancel or a fatal error once the install has made something:
  // what it made is removed through its log when the user agrees (there is
  // no removal without a log), and the closing text says what became of it.
  void ended_early(const install_result& result) {
    if (result.log.empty() || !frontend_.confirm_rollback()) {
      frontend_.closing(closing_message(setup_.config, result.log, result.script));
      return;
    }
    const rollback_result rollback = roll_back_install(setup_, result.log);
    frontend_.closing(rolled_back_message(setup_.config, rollback.complete, rollback.summary));
  }

  // Shows the page until it is passed; Cancel asks the question, and No
  // shows the page again. False once the setup is cancelled.
  template <typename Page>
  bool page_passed(Page show) {
    for (;;) {
      switch (show()) {
        case page_end::forward:
          return true;
        case page_end::closed:
          return false;
        case page_end::cancel:
          if (frontend_.confirm_cancel()) return false;
          break;
      }
    }
  }

  bool directory_page() {
    // Shown in the system's separators; a folder taken back is made native
    // again whichever it has.
    std::string folder = shown_path(setup_.config.get_install_path());
    const std::string note =
        find_earlier_install(setup_.folders, setup_.config).empty() ? "" : UPGRADE_NOTE;
    const bool passed = page_passed([&] { return frontend_.directory_page(folder, note); });
    // Whatever ended the page: a cancelled setup keeps the folder it was shown.
    store_install_path(setup_.config, folder);
    return passed;
  }

  // Takes the lock of the title's setups; while another setup holds it, the
  // install page says so and Cancel can still be pressed. False when the
  // setup was cancelled meanwhile. Without a lock file the setup goes on;
  // one that is another user's is never waited on, and the user is told.
  bool wait_for_other_setups(instance_lock& lock) {
    const std::string name = setup_.folders.windows_dir + "\n" + setup_.config.title_file_name();
    const instance_lock::attempt first = lock.try_take(name);
    if (first == instance_lock::attempt::refused)
      frontend_.warning(lock_refused_message(lock.refused_path()));
    if (first != instance_lock::attempt::busy) return true;
    frontend_.show_progress(WAITING_POSITION, waiting_message(setup_.config).c_str());
    while (lock.try_take(name) == instance_lock::attempt::busy) {
      if (frontend_.cancel_confirmed()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
  }

  // Skip, the end of the input and a missing Programs folder make no
  // shortcut. False when the shortcut could not be made, with error_code
  // telling why.
  bool shortcut_page() {
    const std::string programs = programs_folder();
    if (programs.empty()) {
      frontend_.warning(NO_PROGRAMS_FOLDER_WARNING);
      return true;
    }
    std::string folder = default_shortcut_folder(setup_.config);
    if (frontend_.shortcut_page(folder, shown_path(programs)) != page_end::forward) return true;
    errno = 0;
    if (create_shortcut_below(setup_, programs, folder)) return true;
    const int error = errno != 0 ? errno : EIO;
    shortcut_reason_ = failure_reason(setup_, programs + folder, error);
    return false;
  }

  // The fixed message, then the file or folder and the system's reason.
  static std::string with_reason(const char* message, const std::string& reason) {
    std::string text = message;
    if (!reason.empty()) text += "  " + reason;
    return text;
  }

  int fatal(const std::string& detail, const std::string& message) {
    frontend_.fatal_error(setup_error_text(detail, message.c_str(), setup_.config));
    setup_.log.close_setup_log();
    return SETUP_EXIT_FAILED;
  }

  int cancelled() {
    setup_.log.close_setup_log();
    return SETUP_EXIT_CANCELLED;
  }
};

}  // namespace

int run_wizard(SETUP_TYPE& setup, wizard_frontend& frontend, const config_request& config) {
  return wizard_run(setup, frontend).run(config);
}
