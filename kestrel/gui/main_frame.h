// CMainFrame: the editor's main window, with its toolbar and status bar. It
// cannot be resized or maximized; it fits itself around the item form.
#pragma once

#include "framework/frame_window.h"

class CMainFrame : public fw::FrameWindow {
  Q_OBJECT

 public:
  CMainFrame();

 protected:
  void pre_create_window(window_style& style) override;
  bool on_create() override;

 private:
  // Cut, Copy and Paste act on the focused box, if any.
  void edit_focused(int command);
};
