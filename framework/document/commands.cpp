#include "framework/document/commands.h"

#include <utility>

namespace fw {

void CommandTarget::on_command(int id, handler run, check checked) {
  check enabled = handlers_[id].enabled;
  handlers_[id] = entry{std::move(run), std::move(checked), std::move(enabled)};
}

void CommandTarget::enable_command_when(int id, check enabled) {
  auto found = handlers_.find(id);
  if (found != handlers_.end()) found->second.enabled = std::move(enabled);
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

bool CommandTarget::has_check(int id) const {
  auto found = handlers_.find(id);
  return found != handlers_.end() && static_cast<bool>(found->second.checked);
}

bool CommandTarget::is_enabled(int id) const {
  auto found = handlers_.find(id);
  return found != handlers_.end() && (!found->second.enabled || found->second.enabled());
}

CommandTarget* route_command(int id, std::initializer_list<CommandTarget*> chain) {
  for (CommandTarget* target : chain)
    if (target != nullptr && target->handles(id)) return target;
  return nullptr;
}

}  // namespace fw
