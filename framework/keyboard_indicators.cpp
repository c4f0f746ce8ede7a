#include "framework/keyboard_indicators.h"

#include <cstdlib>

#include <QGuiApplication>

#ifdef FRAMEWORK_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace fw {

lock_keys read_lock_keys() {
  lock_keys keys;
#ifdef FRAMEWORK_HAVE_XCB
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return keys;
  xcb_get_keyboard_control_reply_t* reply =
      xcb_get_keyboard_control_reply(connection, xcb_get_keyboard_control(connection), nullptr);
  if (reply == nullptr) return keys;
  // The core keyboard's LEDs 1, 2 and 3 are Caps Lock, Num Lock and Scroll
  // Lock on X servers' standard keymaps.
  keys.known = true;
  keys.caps = (reply->led_mask & 1u) != 0;
  keys.num = (reply->led_mask & 2u) != 0;
  keys.scroll = (reply->led_mask & 4u) != 0;
  std::free(reply);
#endif
  return keys;
}

}  // namespace fw
