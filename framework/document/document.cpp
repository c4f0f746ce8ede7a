#include "framework/document/document.h"

#include <algorithm>

#include "framework/document/messages.h"
#include "platform/utf8_path.h"

namespace fw {

Document::Document() : title_(UNTITLED) {
  on_command(ID_FILE_SAVE, [this] { file_save(); });
  on_command(ID_FILE_SAVE_AS, [this] { file_save_as(); });
}

Document::~Document() = default;

bool Document::new_document() {
  clear_document();
  set_modified(false);
  return true;
}

void Document::clear_document() {}

void Document::set_modified(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  caption_changed();
}

void Document::set_path(const std::string& path) {
  path_ = path;
  if (path.empty()) {
    title_ = UNTITLED;
  } else {
    // The file's name by the system's rules: on Windows after either
    // separator or a drive.
    title_ = utf8_of(path_from_utf8(path).filename());
  }
  caption_changed();
}

std::string Document::caption(const std::string& application_title) const {
  return title_ + "[*] - " + application_title;
}

void Document::add_view(DocumentView* view) {
  if (view != nullptr && std::find(views_.begin(), views_.end(), view) == views_.end())
    views_.push_back(view);
}

void Document::remove_view(DocumentView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

bool Document::file_new() {
  if (!save_modified()) return false;
  if (!new_document()) return false;
  set_path("");
  set_modified(false);
  start_views();
  return true;
}

open_result Document::file_open(const std::string& path) {
  if (!save_modified()) return open_result::abandoned;
  if (!open_document(path)) return open_result::failed;
  set_path(path);
  // The file as loaded holds no changes, whatever the document held before;
  // a backup put in its place does.
  set_modified(!holds_file_content());
  if (on_path_recorded) on_path_recorded(path);
  start_views();
  return open_result::opened;
}

bool Document::file_save() {
  if (path_.empty()) return file_save_as();
  switch (place_to_save()) {
    case save_place::here:
      return save_to(path_);
    case save_place::elsewhere:
      return file_save_as();
    case save_place::none:
      break;
  }
  return false;
}

save_place Document::place_to_save() { return save_place::here; }

bool Document::file_save_as() {
  if (!choose_save_path) return false;
  std::optional<std::string> chosen = choose_save_path(path_.empty() ? new_file_name : path_);
  if (!chosen || chosen->empty()) return false;
  return save_to(*chosen);
}

bool Document::reload() {
  if (path_.empty() || !open_document(path_)) return false;
  set_modified(false);
  refresh_views();
  return true;
}

void Document::on_activated() {}

void Document::refresh_views() {
  for (DocumentView* view : views_) view->on_refresh();
}

bool Document::save_modified() {
  if (!modified_) return true;
  switch (ask_save_changes(path_.empty() ? title_ : path_)) {
    case save_answer::yes:
      return file_save();
    case save_answer::no:
      return true;
    case save_answer::cancel:
      break;
  }
  return false;
}

bool Document::save_to(const std::string& path) {
  if (!save_document(path)) return false;
  // What is on disk now is what the document holds.
  set_path(path);
  set_modified(false);
  if (on_path_recorded) on_path_recorded(path);
  return true;
}

void Document::start_views() {
  for (DocumentView* view : views_) view->on_initial_show();
}

void Document::caption_changed() {
  if (on_caption_changed) on_caption_changed();
}

}  // namespace fw
