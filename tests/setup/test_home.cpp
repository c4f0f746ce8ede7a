// setup_handler looks up its folders while the program starts, before any
// test can set the overrides, and creates the default ones when they are
// missing. This object runs first (the lowest initialisation priority) and
// points the home folder of the whole test process at a scratch folder, so
// the tests never touch the real one.
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

class ScratchHome {
 public:
  ScratchHome() {
    set_environment_variable("HOME", folder_.path().string().c_str());
    for (const char* name :
         {"XDG_DATA_HOME", "SETUP_WINDOWS_DIR", "SETUP_SYSTEM_DIR", "SETUP_PROGRAMS_DIR"})
      set_environment_variable(name, nullptr);
  }

 private:
  TempDir folder_{"setup-tests-home-"};
};

__attribute__((init_priority(101))) ScratchHome scratch_home;

}  // namespace
