// A part of a program in a file of its own, loaded only when it is needed:
// the uninstaller's window, whose libraries (Qt) a machine without them
// need not have for the uninstaller to start.
#pragma once

#include <string>

// Loads the file and gives the address of symbol in it; null, with problem
// telling why, when the file or the symbol cannot be loaded. A part loaded
// stays loaded until the program ends.
void* load_plugin_symbol(const std::string& file, const char* symbol, std::string& problem);
