// An environment variable set or unset for one scope, as it was afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or, with nullptr, unsets) a variable in the C runtime's own copy of
// the environment, which getenv reads; on Windows an empty value through
// _putenv_s removes the variable.
inline void set_environment_variable(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
#endif
}

// Sets or unsets an environment variable until the end of the scope. (On
// Windows a variable set to the empty text is unset.)
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set_environment_variable(name, value);
  }
  ~ScopedEnv() { set_environment_variable(name_.c_str(), old_ ? old_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};
