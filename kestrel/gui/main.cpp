// kestrel, the savegame editor. --help and --version answer without a
// display; without one the editor says so and points to kestrel-cli.
#include "kestrel/gui/program.h"

int main(int argc, char** argv) { return kestrel_main(argc, argv); }
