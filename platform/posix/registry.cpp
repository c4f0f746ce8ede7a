#include "platform/registry.h"

#include "platform/wine_prefix.h"

// On Linux the machine's registry is the user's Wine prefix's.

registry_key::~registry_key() { close(); }

registry_status registry_key::open_machine_key(const char* subkey) {
  return open_machine_key(wine_prefix_folder(), subkey);
}

registry_status registry_key::query_value(const char* name, std::uint32_t* type,
                                          unsigned char* data, std::uint32_t* size) const {
  return query_held_value(name, type, data, size);
}

void registry_key::close() {
  values_.clear();
  open_ = false;
}

registry_status machine_subkey_names(const char* key, std::vector<std::string>& names) {
  return machine_subkey_names(wine_prefix_folder(), key, names);
}
