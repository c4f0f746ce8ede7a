// Where the editor's main window goes and how large it is, the same in
// every window system: with the table of all items hidden, the form's own
// size, which the user cannot change; with it shown, as large as the form
// and the table ask, no larger than the screen's room, and resizable down
// to the least they need. Always kept within the room where it fits.
#pragma once

struct screen_box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct window_size {
  int width = 0;
  int height = 0;
};

struct window_fit {
  screen_box placed;    // the window with its frame
  bool resizable = false;
  window_size minimum;  // the least the user may make it
};

// current is the window's frame now; wanted and least are the frame sizes
// its contents ask for and make do with; room is the screen's work area.
window_fit fit_editor_window(bool all_items_shown, const screen_box& current, window_size wanted, window_size least,
                             const screen_box& room);
