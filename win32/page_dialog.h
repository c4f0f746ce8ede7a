// A modeless dialog made from a dialog table that waits for its buttons in
// a message loop of its own, while its owner is disabled: how the setup's
// pages and the editor's dialogs are shown. A button either ends the wait
// (end_with) or runs a handler and leaves the dialog up (on_click).
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "framework/resources/dialog_table.h"

namespace win32 {

class PageDialog {
 public:
  PageDialog(const fw::dialog_template& dialog, HWND owner);
  ~PageDialog();
  PageDialog(const PageDialog&) = delete;
  PageDialog& operator=(const PageDialog&) = delete;

  HWND window() const { return window_; }
  HWND control(int id) const { return GetDlgItem(window_, id); }

  void set_caption(const std::string& text);
  void set_text(int id, const std::string& text);
  std::string text(int id) const;
  void show_control(int id, bool shown);
  // The control that has the keyboard when the dialog first waits.
  void focus_at_start(int id) { focus_id_ = id; }

  // Button id ends wait() with its id.
  void end_with(int id) { ends_.insert(id); }
  // Button id runs handler; the dialog stays.
  void on_click(int id, std::function<void()> handler) { handlers_[id] = std::move(handler); }
  // What Escape and the close box count as: a press of button id.
  void close_as(int id) { close_id_ = id; }
  // Ends the current wait as if button id had been pressed.
  void stop_waiting(int id) { ended_ = id; }

  // Shows the dialog and handles messages until a button ends the wait;
  // the button's id, or 0 when the program is told to quit.
  int wait();
  // Shows the dialog without waiting.
  void show();
  bool visible() const { return IsWindowVisible(window_) != FALSE; }

  // Handles the messages that came meanwhile (a click on Cancel among them)
  // and returns.
  static void pump();

 private:
  static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  void pressed(int id);

  HWND window_ = nullptr;
  HWND owner_;
  std::set<int> ends_;
  std::map<int, std::function<void()>> handlers_;
  int close_id_ = 0;
  int focus_id_ = 0;
  int ended_ = 0;
};

}  // namespace win32
