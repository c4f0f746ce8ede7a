#include "platform/registry.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/descriptor.h"
#include "platform/posix/posix_calls.h"
#include "platform/registry_file.h"
#include "platform/wine_prefix.h"

// On Linux the machine's registry is the user's Wine prefix's.

registry_key::~registry_key() { close(); }

registry_status registry_key::open_machine_key(const char* subkey) {
  return open_machine_key(wine_prefix_folder(), subkey);
}

registry_status machine_subkey_names(const char* key, std::vector<std::string>& names) {
  return machine_subkey_names(wine_prefix_folder(), key, names);
}

registry_status registry_key::query_value(const char* name, std::uint32_t* type,
                                          unsigned char* data, std::uint32_t* size) const {
  return query_held_value(name, type, data, size);
}

void registry_key::close() {
  values_.clear();
  open_ = false;
}

native_file open_registry_file(const std::string& path, long long& size) {
  // Not waiting for a writer: a pipe in the registry's place is no file.
  const int file = posix_calls.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (file < 0) return native_file();
  struct stat info {};
  if (posix_calls.fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
    posix_calls.close(file);
    return native_file();
  }
  size = static_cast<long long>(info.st_size);
  return handle_of(file);
}

long long read_registry_file(native_file file, char* buffer, std::size_t size) {
  return posix_calls.read(descriptor_of(file), buffer, size);
}

void close_registry_file(native_file file) { posix_calls.close(descriptor_of(file)); }
