#include "framework/commands.h"

#include <utility>

namespace fw {

void CommandTarget::on_command(int id, handler run, check checked) {
  handlers_[id] = entry{std::move(run), std::move(checked)};
}

bool CommandTarget::handles(int id) const { return handlers_.count(id) != 0; }

bool CommandTarget::run_command(int id) {
  auto found = handlers_.find(id);
  if (found == handlers_.end()) return false;
  // A copy: the handler may replace itself while it runs.
  handler run = found->second.run;
  if (run) run();
  return true;
}

bool CommandTarget::is_checked(int id) const {
  auto found = handlers_.find(id);
  return found != handlers_.end() && found->second.checked && found->second.checked();
}

CommandTarget* route_command(int id, std::initializer_list<CommandTarget*> chain) {
  for (CommandTarget* target : chain)
    if (target != nullptr && target->handles(id)) return target;
  return nullptr;
}

}  // namespace fw
