#include "platform/plugin.h"

#include <dlfcn.h>

void* load_plugin_symbol(const std::string& file, const char* symbol, std::string& problem) {
  void* part = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (part == nullptr) {
    const char* reason = dlerror();
    problem = reason != nullptr ? reason : "cannot be loaded";
    return nullptr;
  }
  void* address = dlsym(part, symbol);
  if (address == nullptr) {
    const char* reason = dlerror();
    problem = reason != nullptr ? reason : std::string(symbol) + " not found";
  }
  return address;
}
