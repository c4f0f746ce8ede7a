// setup, the setup wizard in windows. --help and --version answer without a
// display; without one it says so and points to setup-cli.
#include "setup/gui/program.h"

int main(int argc, char** argv) { return setup_main(argc, argv); }
