#include "kestrel/document/kestrel_doc.h"

#include <algorithm>
#include <memory>

#include "framework/document/messages.h"
#include "kestrel/rgerrors.h"
#include "kestrel/savegame_edit.h"
#include "lib/generr.h"

const char NOTHING_TO_SAVE_TEXT[] = "Nothing to save!  You must first load a savegame...";
const char MERGE_ANSWER[] = "&Merge Edits";
const char RELOAD_ANSWER[] = "&Reload";
const char CANCEL_ANSWER[] = "Cancel";
const char KEEP_EDITS_ANSWER[] = "&Keep Edits";
const char SAVE_ANSWER[] = "&Save";
const char SAVE_AS_ANSWER[] = "Save &As...";
const char RESTORE_BACKUP_ANSWER[] = "&Restore Backup...";

namespace {

std::string error_text(const char* what, const std::string& path, const std::string& reason) {
  return std::string(what) + " '" + path + "'!\n\n     " + reason;
}

}  // namespace

std::string load_error_text(const std::string& path, const CRGSaveGame& savegame) {
  return error_text("Error loading file", path, savegame_failure_text(savegame));
}

std::string save_error_text(const std::string& path, const std::string& reason) {
  return error_text("Error saving file", path, reason);
}

std::string changed_on_disk_text(const std::string& path) {
  return "The file '" + path +
         "' has changed on disk since it was opened; the game may have saved it.\n\n"
         "Merge your edits into the file as it is now (everything else stays as it was saved there), or "
         "reload it and drop your edits?";
}

std::string changed_while_away_text(const std::string& path) {
  return "The file '" + path +
         "' has changed on disk; the game may have saved it.\n\n"
         "Reload it and drop your edits, or keep your edits (a save merges them into the file as it is "
         "then)?";
}

std::string file_gone_text(const std::string& path) {
  return "The file '" + path + "' no longer exists; it may have been moved or deleted.\n\n"
         "Save it anew at that path, save it elsewhere, or cancel?";
}

std::string restore_offer_text(const std::string& load_error) {
  return load_error +
         "\n\nIt has backups: restore one of them in its place? Saving then writes it over the file.";
}

std::string no_backups_text(const std::string& path) {
  return "There are no backups of '" + path + "' yet; each save makes one.";
}

std::string save_without_backup_text(const std::string& problem) {
  return problem + ".\n\nSave without a backup?";
}

// One edit of one field: its value before and after. Consecutive edits of
// the same field of the same item (the keystrokes of one box) are one.
class value_change : public fw::undo_command {
 public:
  value_change(CKestrelDoc& document, int index, const item_field& field, std::int32_t before, std::int32_t after)
      : document_(document), index_(index), field_(field), before_(before), after_(after) {}
  void undo() override { set(before_); }
  void redo() override { set(after_); }
  bool merge_with(const fw::undo_command& next) override {
    auto* change = dynamic_cast<const value_change*>(&next);
    if (change == nullptr || change->index_ != index_ || &change->field_ != &field_) return false;
    after_ = change->after_;
    return true;
  }

 private:
  void set(std::int32_t value) {
    set_item_field(document_.savegame, index_, field_, value);
    document_.value_changed(index_, true);
  }

  CKestrelDoc& document_;
  int index_;
  const item_field& field_;
  std::int32_t before_;
  std::int32_t after_;
};

CKestrelDoc::CKestrelDoc() {
  enable_command_when(fw::ID_FILE_SAVE, [this] { return has_items(); });
  enable_command_when(fw::ID_FILE_SAVE_AS, [this] { return savegame.num_records != 0; });
  on_command(fw::ID_EDIT_UNDO, [this] { undo(); });
  enable_command_when(fw::ID_EDIT_UNDO, [this] { return history_.can_undo(); });
  on_command(fw::ID_EDIT_REDO, [this] { redo(); });
  enable_command_when(fw::ID_EDIT_REDO, [this] { return history_.can_redo(); });
  // The modified mark is whether the items are other than on disk.
  history_.on_changed = [this] {
    set_modified(!history_.is_clean());
    if (on_commands_changed) on_commands_changed();
  };
}

void CKestrelDoc::add_display(item_display* display) {
  if (display != nullptr && std::find(displays_.begin(), displays_.end(), display) == displays_.end())
    displays_.push_back(display);
}

void CKestrelDoc::remove_display(item_display* display) {
  displays_.erase(std::remove(displays_.begin(), displays_.end(), display), displays_.end());
}

void CKestrelDoc::value_changed(int index, bool show) {
  for (item_display* display : std::vector<item_display*>(displays_)) display->item_changed(index, show);
}

void CKestrelDoc::change_value(int index, const item_field& field, std::int32_t value) {
  if (savegame.get_item(index) == nullptr) return;
  const std::int32_t before = item_field_value(savegame, index, field);
  if (before == value) return;
  history_.push(std::make_unique<value_change>(*this, index, field, before, value));
}

void CKestrelDoc::undo() { history_.undo(); }

void CKestrelDoc::redo() { history_.redo(); }

void CKestrelDoc::history_at_file() {
  history_.clear(true);
  items_on_disk_ = snapshot_items(savegame);
}

void CKestrelDoc::at_file() {
  history_.set_clean();
  items_on_disk_ = snapshot_items(savegame);
}

CKestrelDoc::~CKestrelDoc() { savegame.clear(); }

bool CKestrelDoc::lock_waiting(const std::string& path) {
  bool busy = false;
  const bool locked = lock_savegame(savegame, path, lock_limit, [&busy](std::chrono::milliseconds waited) {
    if (waited < LOCK_BUSY_CURSOR_AFTER) return;
    busy = true;
    fw::show_busy(true);
  });
  if (busy) fw::show_busy(false);
  return locked;
}

bool CKestrelDoc::open_document(const std::string& path) {
  for (item_display* display : displays_) display->show_item();
  // A file that cannot be opened cannot be locked either; the load then
  // fails with the reason.
  bool loaded = false;
  if (lock_waiting(path) || error_code != ERR_SAVEGAME_BUSY) loaded = savegame.load(path.c_str());
  savegame.unlock();
  if (loaded) {
    seen_on_activation_ = {};
    history_at_file();
    return true;
  }
  return offer_backup_for(path);
}

bool CKestrelDoc::offer_backup_for(const std::string& path) {
  // Another program's edit or a pipe at the path is no damaged file that a
  // backup could stand in for.
  const bool damaged = error_code != ERR_SAVEGAME_BUSY && error_code != ERR_NOT_REGULAR_FILE;
  const std::string failure = load_error_text(path, savegame);
  const std::vector<savegame_backup> backups =
      damaged && choose_backup ? list_backups(path) : std::vector<savegame_backup>{};
  if (backups.empty()) {
    fw::message_box(failure);
    return false;
  }
  if (fw::ask_choice(restore_offer_text(failure), {RESTORE_BACKUP_ANSWER, CANCEL_ANSWER}, 0) != 0) return false;
  const int chosen = choose_backup(path, backups);
  if (chosen < 0 || chosen >= static_cast<int>(backups.size())) return false;
  return restore_backup(backups[static_cast<std::size_t>(chosen)].path, path);
}

bool CKestrelDoc::changed_since_seen(const std::string& path) const {
  return path == this->path() && savegame.changed_on_disk(path.c_str());
}

CKestrelDoc::changed_answer CKestrelDoc::ask_changed(const std::string& path) {
  const int answer = fw::ask_choice(changed_on_disk_text(path), {MERGE_ANSWER, RELOAD_ANSWER, CANCEL_ANSWER}, 0);
  if (answer == 0) return changed_answer::merge;
  return answer == 1 ? changed_answer::reload : changed_answer::cancel;
}

bool CKestrelDoc::merge_into_file(const std::string& path) {
  const std::vector<field_change> edits = changed_fields(items_on_disk_, savegame);
  if (!savegame.load(path.c_str())) {
    fw::message_box(load_error_text(path, savegame));
    return false;
  }
  items_on_disk_ = snapshot_items(savegame);
  // The history's steps stay: they set and reset the same fields.
  const std::vector<field_change> both = apply_changes(savegame, edits);
  refresh_views();
  if (!both.empty() && on_note) on_note(both_changed_text(both));
  return true;
}

bool CKestrelDoc::save_document(const std::string& path) {
  if (savegame.num_records == 0) {
    fw::message_box(NOTHING_TO_SAVE_TEXT);
    return false;
  }
  save_options options;
  options.backups_kept = backups_kept;
  options.daily_backup_days = daily_backup_days;
  bool merge = false;
  for (;;) {
    // Asked with the file free: the game, kestrel-cli or another editor may
    // go on while the question is open.
    if (!merge && changed_since_seen(path)) {
      switch (ask_changed(path)) {
        case changed_answer::merge:
          merge = true;
          break;
        case changed_answer::reload:
          reload();
          return false;
        case changed_answer::cancel:
          return false;
      }
    }
    if (!lock_waiting(path)) {
      fw::message_box(save_error_text(path, savegame_failure_text(savegame) + " Nothing was written."));
      return false;
    }
    // Changed between the question and the lock: the edits go into the
    // file as it is under the lock, or the question comes for that change.
    if (changed_since_seen(path)) {
      if (!merge) {
        savegame.unlock();
        continue;
      }
      if (!merge_into_file(path)) {
        savegame.unlock();
        return false;
      }
    }
    const save_outcome outcome = save_with_backup(savegame, path, options);
    savegame.unlock();
    if (outcome.status == save_status::saved) {
      // What is on disk now is what the items hold: the clean point. A
      // save to another file leaves the history to undo, as it was.
      at_file();
      return true;
    }
    // Another program saved after the lock's look: into that file, too.
    if (outcome.status == save_status::failed && error_code == ERR_SAVEGAME_CHANGED && path == this->path()) {
      merge = true;
      continue;
    }
    if (outcome.status == save_status::backup_failed &&
        fw::ask_yes_no(save_without_backup_text(backup_failure_text(outcome.backup)))) {
      options.without_backup = true;
      continue;
    }
    if (outcome.status == save_status::failed) fw::message_box(save_error_text(path, save_failure_text(savegame, outcome)));
    return false;
  }
}

void CKestrelDoc::clear_document() {
  savegame.clear();
  seen_on_activation_ = {};
  history_at_file();
  fw::Document::clear_document();
}

void CKestrelDoc::on_activated() {
  // Only a file that is there again can be loaded; a missing one is the
  // save's question.
  if (path().empty() || !changed_since_seen(path())) return;
  const file_identity now = identity_of_path(path().c_str());
  // Asked once per change: a reload that fails shows its message once,
  // and closing that message activates the window again.
  if (!now.known || now == seen_on_activation_) return;
  seen_on_activation_ = now;
  if (!is_modified()) {
    reload();
    return;
  }
  if (fw::ask_choice(changed_while_away_text(path()), {RELOAD_ANSWER, KEEP_EDITS_ANSWER}, 1) == 0) reload();
}

fw::save_place CKestrelDoc::place_to_save() {
  if (savegame.num_records == 0 || !savegame.changed_on_disk(path().c_str()) ||
      identity_of_path(path().c_str()).known)
    return fw::save_place::here;
  const int answer = fw::ask_choice(file_gone_text(path()), {SAVE_ANSWER, SAVE_AS_ANSWER, CANCEL_ANSWER}, 0);
  if (answer == 1) return fw::save_place::elsewhere;
  if (answer != 0) return fw::save_place::none;
  // Written anew: there is no file to merge into or to check.
  savegame.take_on_disk_state(path().c_str());
  return fw::save_place::here;
}

bool CKestrelDoc::restore_from_backups() {
  if (path().empty() || !choose_backup) return false;
  const std::vector<savegame_backup> backups = list_backups(path());
  if (backups.empty()) {
    fw::message_box(no_backups_text(path()), fw::box_icon::information);
    return false;
  }
  const int chosen = choose_backup(path(), backups);
  if (chosen < 0 || chosen >= static_cast<int>(backups.size())) return false;
  return restore_backup(backups[static_cast<std::size_t>(chosen)].path, path());
}

bool CKestrelDoc::restore_backup(const std::string& backup_path, const std::string& savegame_path) {
  // Under the savegame's lock, so that no save of another program prunes
  // the backup or replaces the file between the load and the look at the
  // file; a file that cannot be opened has no lock to take.
  if (!lock_waiting(savegame_path) && error_code == ERR_SAVEGAME_BUSY) {
    fw::message_box(load_error_text(savegame_path, savegame));
    return false;
  }
  // A load that fails leaves the table as it was.
  const bool loaded = savegame.load(backup_path.c_str());
  // Saved over the file as it is now, which the user chose to replace.
  if (loaded) savegame.take_on_disk_state(savegame_path.c_str());
  savegame.unlock();
  if (!loaded) {
    fw::message_box(load_error_text(backup_path, savegame));
    return false;
  }
  seen_on_activation_ = {};
  // Content from elsewhere: no state of the history is the file on disk.
  history_.clear(false);
  refresh_views();
  return true;
}
