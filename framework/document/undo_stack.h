// The document's undo history: each edit is a command that can be undone
// and done again, kept in order. A command may take in the one pushed after
// it (the next keystroke in the same box) until the stack is sealed, so
// that one edit of a box is one step to undo. The clean point is the state
// last loaded or saved: the modified mark follows whether the stack stands
// there. No windows here.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace fw {

class undo_command {
 public:
  virtual ~undo_command() = default;
  virtual void undo() = 0;
  virtual void redo() = 0;
  // Takes next (pushed right after this one, and already done) into this
  // one, so that undoing this undoes both; false when they are separate.
  virtual bool merge_with(const undo_command& next) {
    (void)next;
    return false;
  }
};

class UndoStack {
 public:
  // Does command and keeps it, dropping whatever could have been redone.
  void push(std::unique_ptr<undo_command> command);
  bool can_undo() const { return index_ > 0; }
  bool can_redo() const { return index_ < commands_.size(); }
  void undo();
  void redo();
  // The next push starts a step of its own.
  void seal() { sealed_ = true; }

  // The current state is the one on disk.
  void set_clean();
  bool is_clean() const { return clean_known_ && clean_ == index_; }
  // Drops every command. With clean, the state now is the one on disk;
  // without, no state of the stack is (content put in from elsewhere).
  void clear(bool clean);

  // Told after every push, undo, redo, clear and set_clean.
  std::function<void()> on_changed;

 private:
  void changed();

  std::vector<std::unique_ptr<undo_command>> commands_;
  std::size_t index_ = 0;  // commands_[0, index_) are done
  std::size_t clean_ = 0;
  bool clean_known_ = true;
  bool sealed_ = true;
};

}  // namespace fw
