/*
 * Works out which platforms Qt would try and tests them in order until one has a display. The
 * command line outranks the environment variable.
 */
#include "framework/display.h"

#include <cstdlib>
#include <cstring>
#include <string>

#ifdef FRAMEWORK_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace fw {

namespace {

std::string requested_platform(int argc, char** argv) {
  // Stops one short of the end, so a trailing -platform without a value is ignored.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0) return argv[i + 1];
  const char* variable = std::getenv("QT_QPA_PLATFORM");
  return variable != nullptr ? variable : "";
}

bool set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

bool x_server_reachable() {
  if (!set("DISPLAY")) return false;
#ifdef FRAMEWORK_HAVE_XCB
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  // xcb_connect returns an object even on failure, and it must be released either way.
  xcb_disconnect(connection);
  return reachable;
#else
  return true;
#endif
}

bool one_platform_available(const std::string& name) {
  if (name.empty() || name.rfind("xcb", 0) == 0) return x_server_reachable();
  if (name.rfind("wayland", 0) == 0) return set("WAYLAND_DISPLAY");
  // offscreen, minimal, vnc, eglfs, linuxfb: they bring their own screen.
  return true;
}

}  // namespace

bool display_available(int argc, char** argv) {
  std::string platforms = requested_platform(argc, argv);
  // With no platform named, either an X server or a Wayland display will do.
  if (platforms.empty()) return one_platform_available("") || set("WAYLAND_DISPLAY");
  // Qt tries a list "wayland;xcb" in order.
  std::size_t start = 0;
  while (start <= platforms.size()) {
    std::size_t end = platforms.find(';', start);
    if (end == std::string::npos) end = platforms.size();
    std::string name = platforms.substr(start, end - start);
    std::size_t options = name.find(':');
    // Options after a colon are cut off; without a colon, npos keeps the whole name. "wayland;xcb"
    // yields "wayland" from 0 and "xcb" from 8.
    if (one_platform_available(name.substr(0, options))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace fw
