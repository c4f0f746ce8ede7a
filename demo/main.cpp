// Prints the library's module list and one of its error messages.
#include <cstdio>

#include "lib/generr.h"
#include "lib/genutil.h"

int main() {
  reg_handler.dump_programs(stdout, FIELD_ALL);
  std::printf("\nError %d: %s\n", ERR_OPEN_FILE, err_handler.get_error_msg(ERR_OPEN_FILE));
  return 0;
}
