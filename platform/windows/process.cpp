#include "platform/process.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <windows.h>
#include <shellapi.h>

#include "platform/windows/wide_text.h"

namespace {

// One argument as the C runtime of the program started splits its command
// line again: quoted when it holds a blank or a quote, each quote escaped,
// and the backslashes before a quote or the closing quote doubled.
std::wstring quoted_argument(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// Waits for the process until seconds have passed, then ends it. True when
// it exited with status 0.
bool wait_with_limit(HANDLE process, int seconds) {
  const DWORD limit = seconds <= 0 ? 0 : static_cast<DWORD>(seconds) * 1000;
  if (WaitForSingleObject(process, limit) != WAIT_OBJECT_0) {
    TerminateProcess(process, 1);
    WaitForSingleObject(process, INFINITE);
    return false;
  }
  DWORD status = 1;
  return GetExitCodeProcess(process, &status) && status == 0;
}

}  // namespace

std::vector<std::string> program_arguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(to_utf8(words[i]));
  LocalFree(words);
  return arguments;
}

std::string running_program_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) {
      path.resize(length);
      return to_utf8(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string find_program(const std::string& name) {
  if (name.empty()) return "";
  if (name.find_first_of("\\/") != std::string::npos) {
    const DWORD attributes = GetFileAttributesW(to_wide_path(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0
               ? name
               : "";
  }
  // The folders of %PATH% in turn, a name without extension taken as a
  // program (".exe").
  const std::wstring wide = to_wide(name);
  std::wstring found(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = SearchPathW(nullptr, wide.c_str(), L".exe", static_cast<DWORD>(found.size()),
                                     found.data(), nullptr);
    if (length == 0) return "";
    if (length < found.size()) {
      found.resize(length);
      return to_utf8(found);
    }
    found.resize(length);
  }
}

bool run_with_time_limit(const std::vector<std::string>& command, int seconds, run_mode mode) {
  if (command.empty()) return false;
  const std::string file = find_program(command[0]);
  if (file.empty()) return false;
  std::wstring line;
  for (const std::string& word : command) line += (line.empty() ? L"" : L" ") + quoted_argument(to_wide(word));

  // No input and no output: the helper's standard handles are the null device.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE null = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            &inherited, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = null;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(to_wide_path(file).c_str(), line.data(), nullptr, nullptr,
                                      null != INVALID_HANDLE_VALUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                      &startup, &process);
  if (null != INVALID_HANDLE_VALUE) CloseHandle(null);
  if (!started) return false;
  CloseHandle(process.hThread);
  if (mode == run_mode::wait) {
    const bool succeeded = wait_with_limit(process.hProcess, seconds);
    CloseHandle(process.hProcess);
    return succeeded;
  }
  // A thread of this program keeps the limit while the program runs; a
  // helper that outlives the program runs on without one, since Windows
  // has no parent to hand the watch to.
  std::thread([handle = process.hProcess, seconds] {
    wait_with_limit(handle, seconds);
    CloseHandle(handle);
  }).detach();
  return true;
}

namespace {

// How often, about a second apart, the helper tries again: long enough
// for the uninstaller to end and the cmd that ran uninstal.bat after it.
constexpr int REMOVAL_TRIES = 30;

// A path as a word on cmd's own command line: in double quotes, which no
// Windows name holds; empty for one that cannot be written there (a % would
// be taken for a variable).
std::wstring cmd_word(const std::string& path) {
  if (path.empty() || path.find_first_of("%\"\r\n") != std::string::npos) return L"";
  std::wstring wide = to_wide(path);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return L"\"" + wide + L"\"";
}

std::wstring removal_command(const removal_afterwards& entry, const std::wstring& name) {
  return (entry.folder ? L"rmdir " : L"del /f /q ") + name + L" 2>nul";
}

}  // namespace

bool files_held_while_running() { return true; }

bool remove_after_exit(const std::vector<removal_afterwards>& waited_for,
                       const std::vector<removal_afterwards>& then_remove) {
  if (waited_for.empty()) return true;
  // Each try removes what is still there, and pauses a second (ping's
  // interval) for each entry that is; after the tries, the rest goes when
  // nothing waited for is left. No rem stands in for an empty command: it
  // would take the rest of the line, closing parentheses included; and
  // Wine's cmd takes no @ before a parenthesis (/q keeps the commands
  // from being shown).
  std::wstring tries, all_gone;
  for (const removal_afterwards& entry : waited_for) {
    const std::wstring name = cmd_word(entry.path);
    if (name.empty()) return false;
    tries += L"(if exist " + name + L" " + removal_command(entry, name) + L") & ";
    all_gone += L"if not exist " + name + L" ";
  }
  for (const removal_afterwards& entry : waited_for)
    tries += L"(if exist " + cmd_word(entry.path) + L" ping -n 2 127.0.0.1 >nul) & ";
  tries.resize(tries.size() - 3);
  std::wstring afterwards;
  for (const removal_afterwards& entry : then_remove) {
    const std::wstring name = cmd_word(entry.path);
    if (name.empty()) return false;
    afterwards += (afterwards.empty() ? L"" : L" & ") + removal_command(entry, name);
  }
  std::wstring script = L"(for /l %i in (1,1," + std::to_wstring(REMOVAL_TRIES) + L") do (" + tries + L"))";
  if (!afterwards.empty()) script += L" & " + all_gone + L"(" + afterwards + L")";

  wchar_t system[MAX_PATH];
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  const std::wstring folder(system, length);
  const std::wstring interpreter = folder + L"\\cmd.exe";
  // /s: cmd takes what is between the first and the last quote as it is.
  std::wstring line = L"\"" + interpreter + L"\" /d /q /v:off /s /c \"" + script + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Started in the system folder, so that its current folder holds none of
  // the folders it is to remove; with no handle of this program's.
  if (!CreateProcessW(interpreter.c_str(), line.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP, nullptr, folder.c_str(), &startup,
                      &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
