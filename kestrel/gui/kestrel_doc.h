// CKestrelDoc: the editor's one document. It owns the savegame in memory
// and fills in the framework's hooks with CRGSaveGame's load and save, and
// the editor's error texts. Each load and each save holds the savegame's
// lock only while it reads or writes, never while a question is open, so
// that it never mixes with an edit of kestrel-cli or another editor; in
// between, the file stays free for the game. Before a save replaces the
// file, its content goes to a backup. No windows here: the view it shows
// through is an item_display.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "framework/document.h"
#include "kestrel/backups.h"
#include "kestrel/rgsavegame.h"
#include "platform/file_identity.h"

// What the document needs of the view: the item on display written into
// its boxes (show_item) and the boxes read back into the item (store_item).
class item_display {
 public:
  virtual ~item_display() = default;
  virtual void show_item() = 0;
  virtual void store_item() = 0;
};

// How long a load or a save waits for another program's edit of the file:
// a busy cursor after the first part, then it gives up.
constexpr std::chrono::milliseconds LOCK_BUSY_CURSOR_AFTER{1000};
constexpr std::chrono::milliseconds LOCK_GIVE_UP_AFTER{5000};

class CKestrelDoc : public fw::Document {
 public:
  CRGSaveGame savegame;
  // Backups kept per savegame (the editor's setting); 0 makes none.
  int backups_kept = DEFAULT_BACKUPS_KEPT;
  // How long a load or a save waits for another program's edit.
  std::chrono::milliseconds lock_limit = LOCK_GIVE_UP_AFTER;

  CKestrelDoc();
  ~CKestrelDoc() override;

  bool open_document(const std::string& path) override;
  bool save_document(const std::string& path) override;
  void clear_document() override;
  // The file changed on disk while the window was elsewhere: an unmodified
  // document is loaded again at once, a modified one asks.
  void on_activated() override;

  // True when the savegame has an item record: what the form edits.
  bool has_items() const { return savegame.get_item(0) != nullptr; }

  // Loads the backup at backup_path as the document's content, to be saved
  // over the document's file: marked modified. False when it does not load
  // (the user has been told).
  bool restore_backup(const std::string& backup_path);

  void set_display(item_display* display) { display_ = display; }

 private:
  enum class overwrite_answer { overwrite, reload, cancel };
  // The changed-on-disk question before a save over the document's file.
  overwrite_answer ask_overwrite(const std::string& path);
  // Locks path, waiting with a busy cursor; false when another program
  // kept it (error_code tells).
  bool lock_waiting(const std::string& path);
  // True when path is the document's file and it is not as the last load
  // or save left it, nor as the user agreed to overwrite it.
  bool changed_unseen(const std::string& path) const;

  item_display* display_ = nullptr;
  // The file's state that the user has answered for (overwrite, keep the
  // edits): no second question for the same change.
  file_identity answered_;
};

// The texts the document shows. The error texts end with the system's
// reason when there is one ("(Permission denied)").
std::string load_error_text(const std::string& path, const CRGSaveGame& savegame);
std::string save_error_text(const std::string& path, const std::string& reason);
extern const char NOTHING_TO_SAVE_TEXT[];
std::string changed_on_disk_text(const std::string& path);
std::string changed_while_away_text(const std::string& path);
std::string save_without_backup_text(const std::string& problem);
// The answers of the two changed-on-disk questions.
extern const char OVERWRITE_ANSWER[];
extern const char RELOAD_ANSWER[];
extern const char CANCEL_ANSWER[];
extern const char KEEP_EDITS_ANSWER[];
