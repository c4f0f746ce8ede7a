// Whether the windows of a program can be shown: asked before Qt starts,
// because Qt ends the process with an abort when it finds no display.
#pragma once

namespace fw {

// True when the platform Qt will use (the -platform argument or
// QT_QPA_PLATFORM; X11 when neither names one) has a display to show on:
// an X server that accepts a connection, a Wayland socket named by
// WAYLAND_DISPLAY, or a platform that needs none (offscreen, vnc and the
// like).
bool display_available(int argc, char** argv);

}  // namespace fw
