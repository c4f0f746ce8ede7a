// CMainFrame: the editor's main window, with its toolbar and status bar. It
// cannot be resized or maximized; it fits itself around the item form and,
// when shown, the table of all items.
#pragma once

#include "framework/frame_window.h"

class CAllItemsView;
class QDockWidget;

class CMainFrame : public fw::FrameWindow {
  Q_OBJECT

 public:
  CMainFrame();

  // The table of all items, in a dock beside the form that View > All Items
  // shows and hides; hidden at the start.
  CAllItemsView* all_items() const { return all_items_; }
  QDockWidget* all_items_dock() const { return all_items_dock_; }

 protected:
  void pre_create_window(window_style& style) override;
  bool on_create() override;

 private:
  // Cut, Copy and Paste act on the focused box, if any.
  void edit_focused(int command);
  // Fits the window around the form, or around the form and the table of
  // all items, which leaves it resizable.
  void fit_to_contents();

  CAllItemsView* all_items_ = nullptr;
  QDockWidget* all_items_dock_ = nullptr;
};
