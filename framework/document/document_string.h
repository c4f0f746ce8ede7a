// The document string of a document template: seven fields separated by
// line breaks, which name the window, the document and its file type.
#pragma once

#include <string>

namespace fw {

struct document_string {
  std::string window_title;     // the application's part of the caption
  std::string document_name;    // empty: untitled documents get the framework's name
  std::string new_file_name;    // what Save As suggests for a new document
  std::string filter_name;      // the file dialogs' filter, "savegame.sav"
  std::string filter_extension; // ".sav"
  std::string file_type_id;     // the shell's file type, "Kestrel.Document"
  std::string file_type_name;   // "Redguard Savegame"
};

// Fields missing at the end of text are empty.
document_string split_document_string(const std::string& text);

}  // namespace fw
