// A list view in report mode as the dialogs fill it: column headings, rows
// of texts with a number of the owner's, the chosen row, and columns as
// wide as their texts.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win32 {

// Whole rows chosen and a header of these headings.
void set_list_columns(HWND list, const std::vector<std::string>& headings);
// A row of texts (one a column) at the end; tag is the owner's. Its index.
int add_list_row(HWND list, const std::vector<std::string>& texts, LPARAM tag);
// Every column as wide as its widest text or heading.
void fit_list_columns(HWND list);
// The chosen row, or -1.
int chosen_list_row(HWND list);
LPARAM list_row_tag(HWND list, int row);
// Chooses row and brings it into sight.
void choose_list_row(HWND list, int row);

}  // namespace win32
