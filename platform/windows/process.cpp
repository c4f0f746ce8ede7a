#include "platform/process.h"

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
