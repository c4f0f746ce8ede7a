#include "platform/plugin.h"

#include <windows.h>

#include "platform/windows/system_message.h"
#include "platform/windows/wide_text.h"

void* load_plugin_symbol(const std::string& file, const char* symbol, std::string& problem) {
  HMODULE part = LoadLibraryExW(to_wide_path(file).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (part == nullptr) {
    problem = system_message(GetLastError());
    return nullptr;
  }
  FARPROC address = GetProcAddress(part, symbol);
  if (address == nullptr) problem = std::string(symbol) + " not found";
  return reinterpret_cast<void*>(address);
}
