// A program whose own start-up routine registers error codes during static
// initialisation. Its object comes before the library on the link line, so
// the routine runs before the library's initialisers. It then reports what
// the tables hold. Only the registry and the error table are used.
#include <cstdio>

#include "lib/generr.h"
#include "lib/genutil.h"

namespace {

void register_program_codes() {
  err_handler.add_error(901, "First program code");
  err_handler.add_error(902, "Second program code");
}

STARTUP_TYPE program_startup(register_program_codes);

}  // namespace

int main() {
  std::printf("errors=%d first-program-code-at=%d\n", err_handler.num_errors,
              err_handler.find_error(901));
  reg_handler.dump_programs(stdout, FIELD_ALL);
  return 0;
}
