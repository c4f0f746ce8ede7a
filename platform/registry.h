// The machine-wide part of the Windows registry (HKEY_LOCAL_MACHINE), as far
// as a program reads it: one key opened, one value of it queried, the names
// of a key's subkeys. On Windows it is the system's own registry. On Linux
// the game runs under Wine, whose prefix ($WINEPREFIX, or ~/.wine) keeps
// that part of the registry in the text file system.reg (machine_registry
// and the functions given a prefix, which read it on either system).
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

// Value types, numbered as the registry numbers them.
enum registry_type : std::uint32_t {
  REGISTRY_NONE = 0,
  REGISTRY_SZ = 1,         // a text
  REGISTRY_EXPAND_SZ = 2,  // a text with %VARIABLES%, not expanded here
  REGISTRY_BINARY = 3,
  REGISTRY_DWORD = 4,      // 32 bits, little-endian
  REGISTRY_MULTI_SZ = 7,   // texts one after the other, each with its zero
};

enum class registry_status {
  ok,
  no_prefix,  // the Wine prefix folder does not exist
  no_key,     // no registry file, not a Wine registry file, or no such key in it
  no_value,   // the key has no value of that name
  more_data,  // the value does not fit the caller's buffer
};

class registry_key;

// A prefix's system.reg read once, whole, for several look-ups in it. Its
// raw bytes can be searched for key names before any key is read, so that
// the many large registries that hold none of the keys wanted cost one read
// and one pass over their bytes. One object read again and again keeps its
// buffer.
class machine_registry {
 public:
  // Reads the prefix's system.reg, searching its bytes as they come for
  // key_parts: parts of key names (single backslashes, any case:
  // "Bethesda\\Redguard") as Wine writes names. no_prefix without the
  // folder, no_key when the file is missing, is no regular file (a pipe
  // would hold the reader up) or cannot be read.
  registry_status load(const std::string& prefix, const std::vector<std::string>& key_parts = {});
  // The same on the text of a registry file, which then counts as naming
  // every key.
  void load_text(std::string_view text);

  // Whether the file read holds one of the key parts that load was given
  // (true when it was given none). A yes may come from a value or a longer
  // name; a no is certain for a file that Wine wrote.
  bool mentions_any() const { return mentioned_; }

  // registry_key::open_in and subkey_names_in on the text read.
  registry_status open_key(const char* subkey, registry_key& key) const;
  registry_status subkey_names(const char* key, std::vector<std::string>& names) const;

  std::string_view text() const { return {buffer_.data(), size_}; }

 private:
  std::vector<char> buffer_;
  std::size_t size_ = 0;
  bool mentioned_ = true;
};

class registry_key {
 public:
  registry_key() = default;
  ~registry_key();
  registry_key(const registry_key&) = delete;
  registry_key& operator=(const registry_key&) = delete;

  // Opens subkey (its parts separated by single backslashes, any case) of
  // the machine's registry. On Windows that is the system's registry, in
  // the view of 32-bit programs first (the game is one), then in the
  // 64-bit view. On Linux it is the user's Wine prefix, as below.
  registry_status open_machine_key(const char* subkey);
  // Opens subkey of HKEY_LOCAL_MACHINE in the prefix's system.reg, reading
  // the file once. A key "Software\..." is also looked for under
  // "Software\Wow6432Node\...", where a 64-bit prefix keeps the keys of
  // 32-bit programs: the key opens when either is there, and a value that
  // the plain key does not hold (it may stand only as the parent of other
  // keys) comes from the 32-bit copy.
  registry_status open_machine_key(const std::string& prefix, const char* subkey);

  // The same on the text of a registry file.
  registry_status open_in(std::istream& registry_file, const char* subkey);

  // Reads the value name (null or empty: the key's default value), name in
  // any case: texts as UTF-8 with their stored terminating zero, other
  // types as their bytes. type (unless null) gets the value's type and
  // size its size in bytes. With data null only type and size are given.
  // When the value is larger than *size bytes nothing is copied, the
  // result is more_data and size holds the size needed.
  registry_status query_value(const char* name, std::uint32_t* type, unsigned char* data,
                              std::uint32_t* size) const;

  // Closes the key and forgets its values.
  void close();

  bool is_open() const { return open_; }

 private:
  // The value from those read from a registry file.
  registry_status query_held_value(const char* name, std::uint32_t* type, unsigned char* data,
                                   std::uint32_t* size) const;

  struct value {
    std::string name;
    std::uint32_t type;
    std::string data;
  };
  std::vector<value> values_;
  bool open_ = false;
  void* system_key_ = nullptr;  // on Windows, the key opened in the system's registry
};

// The names of the keys directly below key of the machine's registry (on
// Windows the system's, both views; on Linux the user's Wine prefix's),
// each once. no_key when there is no such key.
registry_status machine_subkey_names(const char* key, std::vector<std::string>& names);

// The names of the keys directly below key of HKEY_LOCAL_MACHINE in the
// prefix's system.reg, and below its 32-bit copy under Wow6432Node, each
// once (the first spelling met), in file order: the ids below
// "Software\GOG.com\Games", for instance. no_key when neither is there.
registry_status machine_subkey_names(const std::string& prefix, const char* key,
                                     std::vector<std::string>& names);

// The same on the text of a registry file.
registry_status subkey_names_in(std::istream& registry_file, const char* key,
                                std::vector<std::string>& names);
