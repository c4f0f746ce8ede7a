#include "setup/engine/rollback.h"

#include "setup/engine/uninstall.h"
#include "setup/engine/uninstall_log.h"

rollback_result take_back_through_log(const std::string& log_path,
                                      const std::string& windows_folder) {
  rollback_result result;
  const log_reading reading = read_uninstall_log(log_path);
  if (reading.problem != log_problem::none) {
    result.summary = log_problem_message(reading, log_path);
    return result;
  }
  const uninstall_report report = uninstall(reading.log, log_path, windows_folder);
  result.complete = uninstall_exit_status(report) == UNINSTALL_DONE;
  if (!result.complete) result.summary = uninstall_summary(reading.log, report);
  return result;
}

rollback_result roll_back_install(SETUP_TYPE& setup, const std::string& log_path) {
  setup.log.close_setup_log();
  return take_back_through_log(log_path, setup.folders.windows_dir);
}
