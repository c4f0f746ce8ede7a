// CKestrelDoc: the editor's one document. It owns the savegame in memory
// and fills in the framework's hooks with CRGSaveGame's load and save, and
// the editor's error texts. Each load and each save holds the savegame's
// lock only while it reads or writes, never while a question is open, so
// that it never mixes with an edit of kestrel-cli or another editor; in
// between, the file stays free for the game. A save over a file that
// changed on disk meanwhile puts the player's edits into the file as it is
// now. Before a save replaces the file, its content goes to a backup. No
// windows here: the view it shows through is an item_display.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/document/document.h"
#include "framework/document/undo_stack.h"
#include "kestrel/document/item_changes.h"
#include "kestrel/backups.h"
#include "kestrel/itemfields.h"
#include "kestrel/rgsavegame.h"
#include "platform/file_identity.h"

// What the document tells the views: the item on display is to be shown
// again (show_item), and a value of item index changed (an edit, an undo, a
// redo), which a view shows, moving to that item when show is set. The
// views commit every edit as it is made (change_value), so the document
// never asks them for values.
class item_display {
 public:
  virtual ~item_display() = default;
  virtual void show_item() = 0;
  virtual void item_changed(int index, bool show) = 0;
};

// How long a load or a save waits for another program's edit of the file:
// a busy cursor after the first part, then it gives up.
constexpr std::chrono::milliseconds LOCK_BUSY_CURSOR_AFTER{1000};
constexpr std::chrono::milliseconds LOCK_GIVE_UP_AFTER{5000};

class CKestrelDoc : public fw::Document {
 public:
  CRGSaveGame savegame;
  // Backups kept per savegame (the editor's settings): the newest, 0
  // making none, and besides them one a day for the last days.
  int backups_kept = DEFAULT_BACKUPS_KEPT;
  int daily_backup_days = DEFAULT_DAILY_BACKUP_DAYS;
  // How long a load or a save waits for another program's edit.
  std::chrono::milliseconds lock_limit = LOCK_GIVE_UP_AFTER;
  // Told a note for the status bar: the fields that a save into a newer
  // file found changed by the game too.
  std::function<void(const std::string& text)> on_note;

  CKestrelDoc();
  ~CKestrelDoc() override;

  bool open_document(const std::string& path) override;
  bool save_document(const std::string& path) override;
  void clear_document() override;
  // The file changed on disk while the window was elsewhere: an unmodified
  // document is loaded again at once, a modified one asks.
  void on_activated() override;
  // A file that is gone since it was loaded or saved: the user says whether
  // to write it anew at its path, elsewhere, or not at all.
  fw::save_place place_to_save() override;

  // True when the savegame has an item record: what the form edits.
  bool has_items() const { return savegame.get_item(0) != nullptr; }

  // Which of a savegame's backups to restore, as a position in backups;
  // -1 when the user cancels. The front-end's Restore Backup dialog.
  std::function<int(const std::string& path, const std::vector<savegame_backup>& backups)> choose_backup;

  // File > Restore Backup: the backup chosen (choose_backup) from those of
  // the document's file becomes the document's content, marked modified,
  // to be saved over the file. False when there is none (the user has been
  // told), the user cancels, or the backup does not load.
  bool restore_from_backups();
  // A content put in the file's place by a restore is not the file's own.
  bool holds_file_content() const override { return history_.is_clean(); }

  // Sets field of item index to value as one step of the undo history; the
  // next change of the same field of the same item joins it until the step
  // is sealed (the box left, an undo, a save). No step when nothing changes.
  void change_value(int index, const item_field& field, std::int32_t value);
  void undo();
  void redo();
  // Ends the current step: the next change starts one of its own.
  void seal_edit() { history_.seal(); }
  const fw::UndoStack& history() const { return history_; }

  // The views told of changes; a view adds itself when it shows the
  // document and removes itself before it goes.
  void add_display(item_display* display);
  void remove_display(item_display* display);

 private:
  enum class changed_answer { merge, reload, cancel };
  // The changed-on-disk question before a save over the document's file.
  changed_answer ask_changed(const std::string& path);
  // Under the lock: loads the file at path as it is now and puts the
  // player's edits into it. False when it does not load (the user has been
  // told); the table is then as it was.
  bool merge_into_file(const std::string& path);
  // Locks path, waiting with a busy cursor; false when another program
  // kept it (error_code tells).
  bool lock_waiting(const std::string& path);
  // True when path is the document's file and it is not as the last load
  // or save left it.
  bool changed_since_seen(const std::string& path) const;
  // A savegame at path that failed to load: when it has backups, the user
  // may put one of them in its place instead of the message alone. True
  // when a backup became the content, to be saved over path.
  bool offer_backup_for(const std::string& path);
  // Loads the backup at backup_path as the content to be saved over
  // savegame_path. False when it does not load (the user has been told).
  bool restore_backup(const std::string& backup_path, const std::string& savegame_path);

  friend class value_change;
  void value_changed(int index, bool show);
  // The history starts again from the file as loaded or saved.
  void history_at_file();
  // What is on disk now is what the table holds.
  void at_file();

  std::vector<item_display*> displays_;
  fw::UndoStack history_;
  // The item entries as on disk at the last load or save: what the
  // player's edits are told apart from.
  item_snapshot items_on_disk_;
  // The file's change that activation last asked about: asked once.
  file_identity seen_on_activation_;
};

// The texts the document shows. The error texts end with the system's
// reason when there is one ("(Permission denied)").
std::string load_error_text(const std::string& path, const CRGSaveGame& savegame);
std::string save_error_text(const std::string& path, const std::string& reason);
extern const char NOTHING_TO_SAVE_TEXT[];
std::string changed_on_disk_text(const std::string& path);
std::string changed_while_away_text(const std::string& path);
std::string save_without_backup_text(const std::string& problem);
std::string file_gone_text(const std::string& path);
// A savegame that did not load but has backups: the load's error and the
// offer to put a backup in its place.
std::string restore_offer_text(const std::string& load_error);
std::string no_backups_text(const std::string& path);
// The answers of the two changed-on-disk questions.
extern const char MERGE_ANSWER[];
extern const char RELOAD_ANSWER[];
extern const char CANCEL_ANSWER[];
extern const char KEEP_EDITS_ANSWER[];
extern const char SAVE_ANSWER[];
extern const char SAVE_AS_ANSWER[];
extern const char RESTORE_BACKUP_ANSWER[];
