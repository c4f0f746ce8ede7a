// A handler that the program sets and tests replace: the message boxes and
// dialogs that wait for a user. Tests put in handlers that read what is
// asked and answer it; an empty handler puts the fallback back.
#pragma once

#include <utility>

namespace fw {

// Handler is a std::function type.
template <typename Handler>
class replaceable {
 public:
  explicit replaceable(Handler fallback) : fallback_(fallback), current_(std::move(fallback)) {}

  template <typename... Arguments>
  decltype(auto) operator()(Arguments&&... arguments) const {
    return current_(std::forward<Arguments>(arguments)...);
  }

  // Returns the handler it replaces.
  Handler replace(Handler next) {
    Handler old = std::move(current_);
    current_ = next ? std::move(next) : fallback_;
    return old;
  }

 private:
  Handler fallback_;
  Handler current_;
};

}  // namespace fw
