#include "platform/user_registry.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/windows/system_message.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

namespace {

bool set_value(const std::string& key, const std::string& name, DWORD type, const BYTE* data, DWORD size,
               std::string& problem) {
  HKEY opened = nullptr;
  LSTATUS status = windows_calls.create_registry_key(HKEY_CURRENT_USER, to_wide(key).c_str(), 0, nullptr, 0,
                                                     KEY_SET_VALUE, nullptr, &opened, nullptr);
  if (status == ERROR_SUCCESS) {
    status = windows_calls.set_registry_value(opened, to_wide(name).c_str(), 0, type, data, size);
    RegCloseKey(opened);
  }
  if (status == ERROR_SUCCESS) return true;
  problem = system_message(static_cast<unsigned long>(status));
  return false;
}

}  // namespace

bool set_user_text(const std::string& key, const std::string& name, const std::string& text,
                   std::string& problem) {
  const std::wstring wide = to_wide(text);
  return set_value(key, name, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)), problem);
}

bool set_user_number(const std::string& key, const std::string& name, std::uint32_t number,
                     std::string& problem) {
  const DWORD value = number;
  return set_value(key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value, problem);
}

bool user_text(const std::string& key, const std::string& name, std::string& text) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, to_wide(key).c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
    return false;
  const std::wstring wide_name = to_wide(name);
  DWORD type = REG_NONE;
  DWORD size = 0;
  LSTATUS status = windows_calls.query_registry_value(opened, wide_name.c_str(), nullptr, &type, nullptr, &size);
  std::wstring wide;
  if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    wide.assign(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
    status = windows_calls.query_registry_value(opened, wide_name.c_str(), nullptr, &type,
                                                reinterpret_cast<BYTE*>(wide.data()), &size);
  } else if (status == ERROR_SUCCESS) {
    status = ERROR_INVALID_DATA;
  }
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return false;
  // A stored text need not end in its zero: it ends at the first one.
  wide.resize(size / sizeof(wchar_t));
  const std::wstring::size_type end = wide.find(L'\0');
  if (end != std::wstring::npos) wide.resize(end);
  text = to_utf8(wide);
  return true;
}

bool remove_user_key(const std::string& key, std::string& problem) {
  const LSTATUS status = windows_calls.delete_registry_tree(HKEY_CURRENT_USER, to_wide(key).c_str());
  if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
    // RegDeleteTreeW empties the key but leaves it standing.
    const LSTATUS removed = windows_calls.delete_registry_key(HKEY_CURRENT_USER, to_wide(key).c_str());
    if (removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND) return true;
    problem = system_message(static_cast<unsigned long>(removed));
    return false;
  }
  problem = system_message(static_cast<unsigned long>(status));
  return false;
}

void announce_file_types_changed() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }
