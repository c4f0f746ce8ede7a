// The setup program from its arguments to its exit status: the options that
// need no display, the display check, then the wizard. main is this one
// call, so that tests can start the program as it starts.
#pragma once

int setup_main(int argc, char** argv);
