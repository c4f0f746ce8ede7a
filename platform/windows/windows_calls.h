// The Windows functions through which platform/windows/ reaches the files
// and the registry. Each goes through one table of function pointers, so
// that a test can put its own function in an entry (one that fails the
// third WriteFile, say) and watch what the callers make of it, as the POSIX
// table lets the Linux build's tests do; restore_windows_calls() puts every
// entry back. Nothing but tests replaces an entry. Every entry has the
// signature of the function it stands for and fails as that function does
// (FALSE, INVALID_HANDLE_VALUE or an error code, with SetLastError).
#pragma once

#include <windows.h>

struct windows_call_table {
  HANDLE(WINAPI* create_file)(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                              DWORD disposition, DWORD flags, HANDLE template_file);
  BOOL(WINAPI* close_handle)(HANDLE handle);
  BOOL(WINAPI* read_file)(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED at);
  BOOL(WINAPI* write_file)(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                           LPOVERLAPPED at);
  BOOL(WINAPI* flush_file_buffers)(HANDLE file);
  BOOL(WINAPI* set_end_of_file)(HANDLE file);
  BOOL(WINAPI* move_file)(LPCWSTR from, LPCWSTR to, DWORD flags);
  BOOL(WINAPI* lock_file)(HANDLE file, DWORD flags, DWORD reserved, DWORD low, DWORD high,
                          LPOVERLAPPED at);
  BOOL(WINAPI* copy_file)(LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress, LPVOID data,
                          LPBOOL cancel, DWORD flags);
  BOOL(WINAPI* create_directory)(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
  BOOL(WINAPI* delete_file)(LPCWSTR path);
  BOOL(WINAPI* remove_directory)(LPCWSTR path);
  LSTATUS(WINAPI* query_registry_value)(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type,
                                        LPBYTE data, LPDWORD size);
  LSTATUS(WINAPI* create_registry_key)(HKEY key, LPCWSTR below, DWORD reserved, LPWSTR kind, DWORD options,
                                       REGSAM access, const LPSECURITY_ATTRIBUTES security, PHKEY opened,
                                       LPDWORD disposition);
  LSTATUS(WINAPI* set_registry_value)(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                                      DWORD size);
  LSTATUS(WINAPI* delete_registry_tree)(HKEY key, LPCWSTR below);
  LSTATUS(WINAPI* delete_registry_key)(HKEY key, LPCWSTR below);
  HANDLE(WINAPI* find_first_file)(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID found,
                                  FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags);
  BOOL(WINAPI* find_next_file)(HANDLE search, LPWIN32_FIND_DATAW found);
};

// The table in use.
extern windows_call_table windows_calls;

// The system's own functions, for a replacement that passes a call on.
const windows_call_table& original_windows_calls();

// Puts table in place of the one in use.
void set_windows_calls(const windows_call_table& table);

// Puts the system's own function back into every entry.
void restore_windows_calls();

// Writes all of data to file through the table's write_file, again after a
// short write. The bytes written: fewer than size when a write failed, with
// errno telling why.
std::size_t write_fully(HANDLE file, const void* data, std::size_t size);

// errno set from GetLastError(), for a caller that reports the way the
// neutral headers promise.
void set_errno_from_last_error();
