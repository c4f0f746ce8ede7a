// The state of the Caps Lock, Num Lock and Scroll Lock keys, as far as the
// display server tells it (X11 does; other platforms leave it unknown).
#pragma once

namespace fw {

struct lock_keys {
  bool known = false;
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

lock_keys read_lock_keys();

}  // namespace fw
