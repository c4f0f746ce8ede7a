// View > All Items on Windows: every item of the savegame in a list view
// beside the form, with a filter box and "Not zero" above it. A column
// sorts when its heading is clicked; a number cell is edited in place
// under the boxes' rules, each edit one step of the document's undo
// history: double-click it, or F2 for the chosen row's Total; Tab and
// Shift+Tab go on to the row's other numbers, Enter keeps, Escape drops.
// Which rows show and in which order is the item table's; the row chosen
// goes to the form.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/document/document.h"
#include "kestrel/document/item_table.h"
#include "kestrel/document/kestrel_doc.h"
#include "kestrel/document/window_fit.h"
#include "win32/object_window.h"

class AllItemsView : public fw::DocumentView, public item_display, public win32::object_window {
 public:
  // A hidden child of frame, drawn in font (the form's).
  AllItemsView(HWND frame, CKestrelDoc& document, HFONT font);
  ~AllItemsView() override;
  AllItemsView(const AllItemsView&) = delete;
  AllItemsView& operator=(const AllItemsView&) = delete;

  HWND window() const { return window_; }
  // The client size the pane asks for (all columns, a dozen rows) and the
  // least it makes do with.
  window_size wanted_size() const;
  window_size least_size() const;

  // Told when the user chooses a row: the item to show in the form.
  std::function<void(int index)> item_chosen;
  // Told a note for the status bar (a number clamped to the 32-bit range).
  std::function<void(const std::string& text)> note;
  // Selects the row of item index, where the filter shows it.
  void select_item(int index);
  // Keeps the number of a cell under edit, before another command runs.
  void finish_edit();
  // The pane's keyboard (Tab between its controls); true when handled.
  bool translate(MSG& message);

  void on_initial_show() override { refill(); }
  void on_refresh() override { refill(); }
  void show_item() override {}
  void item_changed(int index, bool show) override;

 private:
  static LRESULT CALLBACK editor_procedure(HWND edit, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self);
  LRESULT handle(UINT message, WPARAM w, LPARAM l) override;
  LRESULT on_notify(NMHDR* header);
  void create_controls(HFONT font);
  void lay_out();
  void fit_columns();
  int row_height() const;
  // The pane's height but for the list's rows.
  int height_without_rows() const;
  // The rows again from the document, the filter and the sort.
  void refill();
  void show_sort_arrow();
  void sort_by(int column);
  void begin_edit(int row, int column);
  void end_edit(bool keep);

  CKestrelDoc& document_;
  HWND filter_label_ = nullptr;
  HWND filter_ = nullptr;
  HWND not_zero_ = nullptr;
  HWND list_ = nullptr;
  HWND editor_ = nullptr;
  // The items shown, row by row.
  std::vector<int> rows_;
  int sort_column_ = ITEM_INDEX_COLUMN;
  bool ascending_ = true;
  int shown_item_ = -1;
  bool selecting_ = false;
  // The cell under edit.
  int edit_item_ = -1;
  int edit_column_ = -1;
  // Sizes in pixels of the font.
  int line_height_ = 0;
  int column_widths_[ITEM_TABLE_COLUMNS] = {};
};
