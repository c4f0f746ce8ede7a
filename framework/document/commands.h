// Commands: the numbers that menus, accelerators and toolbar buttons send,
// and the targets that carry them out. A command goes to the view, the
// document, the frame and the application in turn; the first target that
// has a handler for it runs it. A command that no target handles is shown
// disabled, and its key does nothing.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>

namespace fw {

// The framework's standard commands.
enum command_id : int {
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_FILE_MRU_FIRST = 57616,  // the recent-file entries, one id each
  ID_FILE_MRU_LAST = 57631,
  ID_EDIT_COPY = 57634,
  ID_EDIT_CUT = 57635,
  ID_EDIT_PASTE = 57637,
  ID_EDIT_UNDO = 57643,
  ID_EDIT_REDO = 57644,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_HELP_INDEX = 57666,
  ID_HELP_FINDER = 57667,
  ID_CONTEXT_HELP = 57669,
  ID_HELP = 57670,
  ID_DEFAULT_HELP = 57671,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,
  ID_VIEW_TOOLBAR = 59392,
  ID_VIEW_STATUS_BAR = 59393,
  ID_INDICATOR_CAPS = 59137,
  ID_INDICATOR_NUM = 59138,
  ID_INDICATOR_SCRL = 59139,
};

class CommandTarget {
 public:
  using handler = std::function<void()>;
  using check = std::function<bool()>;

  virtual ~CommandTarget() = default;

  // Runs `run` for command id; `checked`, when given, tells whether the
  // command's menu item and button show a check mark.
  void on_command(int id, handler run, check checked = {});
  // Tells whether command id can act now; a command that cannot is shown
  // disabled although it has a handler. Without it a handled command is
  // always enabled.
  void enable_command_when(int id, check enabled);

  bool handles(int id) const;
  // False when this target has no handler for id.
  bool run_command(int id);
  bool is_checked(int id) const;
  // True when command id shows a check mark at all (it has a check).
  bool has_check(int id) const;
  bool is_enabled(int id) const;

 private:
  struct entry {
    handler run;
    check checked;
    check enabled;
  };
  std::map<int, entry> handlers_;
};

// The first target of the chain (nulls skipped) that handles id, or null.
CommandTarget* route_command(int id, std::initializer_list<CommandTarget*> chain);

}  // namespace fw
