// CKestrelDoc: the editor's one document. It owns the savegame in memory
// and fills in the framework's hooks with CRGSaveGame's load and save, and
// the editor's three error texts. Each load and each save holds the
// savegame's lock while it reads or writes, so that it never mixes with an
// edit of kestrel-cli; in between, the file stays free for the game. No
// windows here: the view it shows through is an item_display.
#pragma once

#include <cstdint>
#include <string>

#include "framework/document.h"
#include "kestrel/rgsavegame.h"

// What the document needs of the view: the item on display written into
// its boxes (show_item) and the boxes read back into the item (store_item).
class item_display {
 public:
  virtual ~item_display() = default;
  virtual void show_item() = 0;
  virtual void store_item() = 0;
};

class CKestrelDoc : public fw::Document {
 public:
  CRGSaveGame savegame;

  CKestrelDoc();
  ~CKestrelDoc() override;

  bool open_document(const std::string& path) override;
  bool save_document(const std::string& path) override;
  void clear_document() override;

  void set_display(item_display* display) { display_ = display; }

 private:
  // False when path is the document's file, something else (the game)
  // wrote it since it was loaded or saved, and the user chose not to
  // overwrite it.
  bool overwrite_confirmed(const std::string& path) const;

  item_display* display_ = nullptr;
};

// The texts the document shows.
std::string load_error_text(const std::string& path, std::int32_t code);
std::string save_error_text(const std::string& path, std::int32_t code);
extern const char NOTHING_TO_SAVE_TEXT[];
std::string changed_on_disk_text(const std::string& path);
