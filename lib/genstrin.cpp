#include "lib/genstrin.h"

#include "lib/genutil.h"

bool register_genstrin() {
  static bool registered = false;
  registered = reg_handler.add_program("GENSTRIN", "0.4b", LIBRARY_AUTHOR,
                                       "10 January 1999");
  return registered;
}
