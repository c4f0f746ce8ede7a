// The editor's program from its arguments to its exit status: the options
// that need no display, the display check, the window and its event loop.
// main is this one call, so that tests can start the program as it starts.
#pragma once

int kestrel_main(int argc, char** argv);
