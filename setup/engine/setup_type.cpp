#include "setup/engine/setup_type.h"

#include "lib/generr.h"
#include "lib/genutil.h"
#include "setup/engine/setup_errors.h"

// The codes first, then the object: both during static initialisation, in
// this order.
static STARTUP_TYPE setup_startup(register_setup_errors);
SETUP_TYPE setup_handler;

SETUP_TYPE::SETUP_TYPE() : folders(setup_folders::looked_up()) {}

bool SETUP_TYPE::load_config(const char* filename) {
  const bool loaded = ::load_config(filename, config);
  // A file that could not be opened left the setup as it was.
  if (loaded || error_code != ERR_OPEN_FILE) {
    log.close_setup_log();
    install.reset();
  }
  return loaded;
}

void SETUP_TYPE::clear_config() {
  config.clear();
  log.close_setup_log();
  install.reset();
}
