// The user's own part of the Windows registry (HKEY_CURRENT_USER), as far as
// the toolset writes it: its installs in Windows' list of programs (below
// Software\Microsoft\Windows\CurrentVersion\Uninstall), the editor's
// settings and the savegame type below Software\Classes. Per user, so no
// rights beyond the user's own are needed. Windows only: the Linux build
// keeps these things in files (desktop entries, settings files) instead.
// Keys are given with single backslashes below HKEY_CURRENT_USER; texts are
// UTF-8.
#pragma once

#include <cstdint>
#include <string>

// Sets the text value name (empty: the key's default value) of key, making
// the key and its parents where they are missing. False, with problem
// telling why in the system's words, when it could not be written.
bool set_user_text(const std::string& key, const std::string& name, const std::string& text,
                   std::string& problem);

// The same for a 32-bit number.
bool set_user_number(const std::string& key, const std::string& name, std::uint32_t number,
                     std::string& problem);

// The text value name of key; false when the key or the value is not there
// or holds no text.
bool user_text(const std::string& key, const std::string& name, std::string& text);

// Removes key with everything below it; true also when it was not there.
bool remove_user_key(const std::string& key, std::string& problem);

// Tells the shell that a file type's registration changed, so that
// Explorer shows the new icon and command without a new sign-in.
void announce_file_types_changed();
