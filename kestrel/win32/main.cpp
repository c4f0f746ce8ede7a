// kestrel.exe, the savegame editor in Win32 windows: the main frame with
// the item form, opening the savegame named on the command line.
#include <windows.h>

#include <iostream>

#include "framework/document/document_string.h"
#include "kestrel/resources/editor_resources.h"
#include "kestrel/win32/main_frame.h"
#include "win32/document_messages.h"
#include "win32/program_start.h"

int wmain(int argc, wchar_t** argv) {
  win32::use_parent_console();
  const std::vector<std::string> arguments = win32::program_arguments(argc, argv);
  if (!win32::start_window_services()) {
    std::cerr << "kestrel: the system's window services could not be started.\n";
    return 1;
  }
  // The boxes carry the program's name as its window title gives it.
  win32::install_document_messages(fw::split_document_string(document_string_128()).window_title);
  MainFrame frame;
  if (frame.window() == nullptr) {
    std::cerr << "kestrel: the main window could not be made.\n";
    return 1;
  }
  // The savegame is read while the frame is still hidden, so that the window
  // shows once, with its caption and the first item, instead of empty
  // first and drawn again at once. Without one, or when it cannot be read,
  // the editor starts with an empty document.
  if (arguments.empty() || frame.document().file_open(arguments.front()) != fw::open_result::opened)
    frame.document().file_new();
  frame.show(SW_SHOWNORMAL);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (frame.translate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
