#include "platform/registry.h"

#include <cstring>
#include <windows.h>

#include "platform/registry_file.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

namespace {

// The game is a 32-bit program: its installer wrote to the 32-bit view.
constexpr REGSAM VIEWS[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};

bool is_text_type(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// A key's name with '/' as written by a caller on Linux turned into the
// registry's separator.
std::wstring key_name(const char* key) {
  std::wstring wide = to_wide(key != nullptr ? key : "");
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  return wide;
}

}  // namespace

registry_key::~registry_key() { close(); }

registry_status registry_key::open_machine_key(const char* subkey) {
  close();
  const std::wstring name = key_name(subkey);
  for (REGSAM view : VIEWS) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, name.c_str(), 0, KEY_QUERY_VALUE | view, &key) ==
        ERROR_SUCCESS) {
      system_key_ = key;
      open_ = true;
      return registry_status::ok;
    }
  }
  return registry_status::no_key;
}

registry_status registry_key::query_value(const char* name, std::uint32_t* type, unsigned char* data,
                                          std::uint32_t* size) const {
  if (system_key_ == nullptr) return query_held_value(name, type, data, size);
  HKEY key = static_cast<HKEY>(system_key_);
  const std::wstring wide_name = to_wide(name != nullptr ? name : "");
  DWORD stored_type = REG_NONE;
  DWORD stored_size = 0;
  LSTATUS status =
      windows_calls.query_registry_value(key, wide_name.c_str(), nullptr, &stored_type, nullptr, &stored_size);
  std::string bytes;
  // The value may grow between the two calls: asked again with its new size.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    bytes.assign(stored_size, '\0');
    status = windows_calls.query_registry_value(key, wide_name.c_str(), nullptr, &stored_type,
                                                reinterpret_cast<BYTE*>(bytes.data()), &stored_size);
    if (status == ERROR_SUCCESS) break;
  }
  if (status == ERROR_FILE_NOT_FOUND) return registry_status::no_value;
  if (status != ERROR_SUCCESS) return registry_status::no_value;
  bytes.resize(stored_size);
  if (is_text_type(stored_type)) {
    // UTF-16 as stored, zeros and all, becomes UTF-8.
    std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
    bytes = to_utf8(wide);
  }
  if (type != nullptr) *type = stored_type;
  const auto needed = static_cast<std::uint32_t>(bytes.size());
  const std::uint32_t room = size != nullptr ? *size : 0;
  if (size != nullptr) *size = needed;
  if (data == nullptr) return registry_status::ok;
  if (needed > room) return registry_status::more_data;
  std::memcpy(data, bytes.data(), needed);
  return registry_status::ok;
}

void registry_key::close() {
  if (system_key_ != nullptr) RegCloseKey(static_cast<HKEY>(system_key_));
  system_key_ = nullptr;
  values_.clear();
  open_ = false;
}

registry_status machine_subkey_names(const char* key, std::vector<std::string>& names) {
  names.clear();
  const std::wstring name = key_name(key);
  bool found = false;
  for (REGSAM view : VIEWS) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, name.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | view, &opened) !=
        ERROR_SUCCESS)
      continue;
    found = true;
    // A key's name has at most 255 characters.
    wchar_t subkey[256];
    for (DWORD index = 0;; ++index) {
      DWORD length = 256;
      if (RegEnumKeyExW(opened, index, subkey, &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS)
        break;
      const std::string text = to_utf8(std::wstring(subkey, length));
      bool known = false;
      for (const std::string& seen : names)
        known = known || CompareStringOrdinal(to_wide(seen).c_str(), -1, subkey, static_cast<int>(length),
                                              TRUE) == CSTR_EQUAL;
      if (!known) names.push_back(text);
    }
    RegCloseKey(opened);
  }
  return found ? registry_status::ok : registry_status::no_key;
}

native_file open_registry_file(const std::string& path, long long& size) {
  HANDLE file = windows_calls.create_file(to_wide_path(path).c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return native_file();
  LARGE_INTEGER length{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length)) {
    windows_calls.close_handle(file);
    return native_file();
  }
  size = length.QuadPart;
  return native_of(file);
}

long long read_registry_file(native_file file, char* buffer, std::size_t size) {
  DWORD got = 0;
  if (!windows_calls.read_file(handle_of(file), buffer, static_cast<DWORD>(size), &got, nullptr)) {
    set_errno_from_last_error();
    return -1;
  }
  return got;
}

void close_registry_file(native_file file) { windows_calls.close_handle(handle_of(file)); }
