// The text of a Windows resource script (.rc) for windres, written from the
// programs' resource tables: the menu, the accelerators and the string table
// the Qt windows read, the icons and bitmaps drawn at build time, the
// version block and the manifest. Plain text work: it runs in the Linux
// build, which writes the script that the Windows build compiles.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/resources/menu_table.h"

namespace win32 {

// A version block's fields in order, read from its text form: one
// "Name: value" line each ("FileVersion: 1, 0, 0, 1").
using version_fields = std::vector<std::pair<std::string, std::string>>;
version_fields read_version_block(const char* block);

// A text as a quoted resource-script string: quotes doubled, backslashes,
// tabs and line ends escaped, every byte above 127 as an octal escape so
// that the script stays ASCII whatever windres takes its code page to be.
std::string quoted(const char* text);

// The accelerator keys in the script's form ("\"N\", 57600, VIRTKEY,
// CONTROL"), or an empty text when a key name is not one it knows.
std::string accelerator_line(const fw::accelerator& key);

// The application manifest of a program: common controls 6, per-monitor
// DPI awareness (v2, with the older per-monitor form for systems before
// it), UTF-8 as the active code page, run as the user who starts it.
std::string application_manifest(const std::string& name, const std::string& description,
                                 const std::string& version);

class ResourceScript {
 public:
  ResourceScript();

  void add_icon(int id, const std::string& file);
  void add_bitmap(int id, const std::string& file);
  void add_manifest(const std::string& file);
  void add_menu(int id, const std::vector<fw::menu_popup>& menu);
  // False, with the key in error, when a key name is not one it knows.
  bool add_accelerators(int id, const std::vector<fw::accelerator>& keys, std::string& error);
  void add_strings(const std::vector<std::pair<int, const char*>>& strings);
  // A VERSIONINFO block of the fields; its binary versions are those of
  // FileVersion and ProductVersion. False, with the reason in error, when
  // either is missing or not four numbers from 0 to 65535.
  bool add_version(const version_fields& fields, std::string& error);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace win32
