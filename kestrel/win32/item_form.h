// The item form on Windows: dialog 101's table as a child of the main
// frame, with the drop list of the 86 items, Previous and Next and the four
// number boxes. Each typed number goes straight into the document as one
// undo step per box; what a number means and how it is kept is the
// document's.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "framework/document/document.h"
#include "kestrel/document/kestrel_doc.h"

class ItemForm : public fw::DocumentView, public item_display {
 public:
  ItemForm(HWND frame, CKestrelDoc& document);
  ~ItemForm() override;
  ItemForm(const ItemForm&) = delete;
  ItemForm& operator=(const ItemForm&) = delete;

  HWND window() const { return window_; }
  int current_item() const { return current_item_; }
  // Shows item index, ending the edit of the one shown before.
  void go_to_item(int index);
  // Told the item the form shows whenever it moves to another.
  std::function<void(int index)> item_shown;
  // Told a note for the status bar (a number clamped to the 32-bit range).
  std::function<void(const std::string& text)> note;

  void on_initial_show() override;
  void on_refresh() override { show_item(); }
  void show_item() override;
  void item_changed(int index, bool show) override;

 private:
  static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  void on_command(int id, int code);
  void step(int by);
  void enable_controls();
  void set_box(int field, std::int32_t value);

  CKestrelDoc& document_;
  HWND window_ = nullptr;
  int current_item_ = 0;
  bool updating_ = false;
};
