#include "framework/document/undo_stack.h"

#include <utility>

namespace fw {

void UndoStack::push(std::unique_ptr<undo_command> command) {
  if (!command) return;
  command->redo();
  if (index_ < commands_.size()) {
    // The undone commands cannot be redone any more; a clean point among
    // them cannot be reached again.
    if (clean_known_ && clean_ > index_) clean_known_ = false;
    commands_.erase(commands_.begin() + static_cast<long>(index_), commands_.end());
    sealed_ = true;
  }
  // Merged only into a command that is not the clean point's own last.
  const bool at_clean = clean_known_ && clean_ == index_;
  if (!sealed_ && !at_clean && index_ > 0 && commands_[index_ - 1]->merge_with(*command)) {
    changed();
    return;
  }
  commands_.push_back(std::move(command));
  index_ = commands_.size();
  sealed_ = false;
  changed();
}

void UndoStack::undo() {
  if (!can_undo()) return;
  commands_[--index_]->undo();
  sealed_ = true;
  changed();
}

void UndoStack::redo() {
  if (!can_redo()) return;
  commands_[index_++]->redo();
  sealed_ = true;
  changed();
}

void UndoStack::set_clean() {
  clean_ = index_;
  clean_known_ = true;
  sealed_ = true;
  changed();
}

void UndoStack::clear(bool clean) {
  commands_.clear();
  index_ = 0;
  clean_ = 0;
  clean_known_ = clean;
  sealed_ = true;
  changed();
}

void UndoStack::changed() {
  if (on_changed) on_changed();
}

}  // namespace fw
