#include "kestrel/document/window_fit.h"

#include <algorithm>

namespace {

// The start of a span of length within the room's span, as near to start
// as it fits; the room's start when it does not fit at all.
int within(int start, int length, int room_start, int room_length) {
  return std::max(room_start, std::min(start, room_start + room_length - length));
}

}  // namespace

window_fit fit_editor_window(bool all_items_shown, const screen_box& current, window_size wanted, window_size least,
                             const screen_box& room) {
  window_fit fit;
  fit.resizable = all_items_shown;
  window_size size = wanted;
  if (all_items_shown) {
    size.width = std::max(std::min(wanted.width, room.width), least.width);
    size.height = std::max(std::min(wanted.height, room.height), least.height);
    fit.minimum = least;
  } else {
    fit.minimum = wanted;
  }
  fit.placed = {within(current.left, size.width, room.left, room.width),
                within(current.top, size.height, room.top, room.height), size.width, size.height};
  return fit;
}
