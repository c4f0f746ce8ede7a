#include "kestrel/gui/kestrel_doc.h"

#include "framework/messages.h"
#include "lib/generr.h"

const char NOTHING_TO_SAVE_TEXT[] = "Nothing to save!  You must first load a savegame...";

namespace {

std::string error_text(const char* what, const std::string& path, std::int32_t code) {
  return std::string(what) + " '" + path + "'!\n\n     " + err_handler.get_error_msg(code);
}

}  // namespace

std::string load_error_text(const std::string& path, std::int32_t code) {
  return error_text("Error loading file", path, code);
}

std::string save_error_text(const std::string& path, std::int32_t code) {
  return error_text("Error saving file", path, code);
}

std::string changed_on_disk_text(const std::string& path) {
  return "The file '" + path +
         "' has changed on disk since it was opened; the game may have saved it.\n\n"
         "Overwrite it with the items shown here?";
}

CKestrelDoc::CKestrelDoc() = default;

CKestrelDoc::~CKestrelDoc() { savegame.clear(); }

bool CKestrelDoc::open_document(const std::string& path) {
  if (display_ != nullptr) display_->show_item();
  // A file that cannot be opened cannot be locked either; the load then
  // fails with the reason.
  savegame.lock(path.c_str());
  const bool loaded = savegame.load(path.c_str());
  savegame.unlock();
  if (loaded) return true;
  fw::message_box(load_error_text(path, error_code));
  return false;
}

bool CKestrelDoc::save_document(const std::string& path) {
  // What the user typed into the boxes of the item on display is part of
  // the save.
  if (display_ != nullptr) display_->store_item();
  if (savegame.num_records == 0) {
    fw::message_box(NOTHING_TO_SAVE_TEXT);
    return false;
  }
  // A new file has nothing to lock; the save creates it.
  savegame.lock(path.c_str());
  bool saved = false;
  if (overwrite_confirmed(path)) {
    saved = savegame.save(path.c_str());
    if (!saved) fw::message_box(save_error_text(path, error_code));
  }
  savegame.unlock();
  return saved;
}

void CKestrelDoc::clear_document() {
  savegame.clear();
  fw::Document::clear_document();
}

bool CKestrelDoc::overwrite_confirmed(const std::string& path) const {
  // Save As onto another file has had the file dialog's question.
  if (path != this->path() || !savegame.changed_on_disk(path.c_str())) return true;
  return fw::ask_yes_no(changed_on_disk_text(path));
}
