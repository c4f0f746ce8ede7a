// run_program on Windows: the program is started by CreateProcessW with its
// output in files, as the POSIX form does through the shell. Included by
// run_program.h.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

#include "platform/windows/wide_text.h"

// A word of a command line that the C runtime reads back as text exactly
// (backslashes are doubled only before a quote, as CommandLineToArgvW
// reads them).
inline std::string shell_word(const std::string& text) {
  std::string word = "\"";
  std::size_t backslashes = 0;
  for (char c : text) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    word.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    word += c;
  }
  word.append(backslashes * 2, '\\');
  return word + "\"";
}

namespace run_program_detail {

inline HANDLE inheritable_file(const std::string& name, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(to_wide(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The words NAME=value of environment (a value may be quoted with
// shell_word), set or replaced in the child's copy of this process's
// environment.
inline std::wstring environment_block(const std::string& environment) {
  std::vector<std::wstring> entries;
  if (wchar_t* current = GetEnvironmentStringsW()) {
    for (const wchar_t* at = current; *at != L'\0'; at += wcslen(at) + 1) entries.emplace_back(at);
    FreeEnvironmentStringsW(current);
  }
  std::size_t at = 0;
  while (at < environment.size()) {
    while (at < environment.size() && environment[at] == ' ') ++at;
    std::string word;
    bool quoted = false;
    for (; at < environment.size() && (quoted || environment[at] != ' '); ++at) {
      if (environment[at] == '"')
        quoted = !quoted;
      else
        word += environment[at];
    }
    std::string::size_type equals = word.find('=');
    if (equals == std::string::npos) continue;
    std::wstring name = to_wide(word.substr(0, equals + 1));
    for (auto entry = entries.begin(); entry != entries.end();)
      entry = _wcsnicmp(entry->c_str(), name.c_str(), name.size()) == 0 ? entries.erase(entry)
                                                                        : entry + 1;
    entries.push_back(to_wide(word));
  }
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  return block + L'\0';
}

// A Windows program's standard streams are in text mode: each line ends in
// "\r\n" there, and the tests compare lines.
inline std::string without_carriage_returns(const std::string& text) {
  std::string lines;
  for (std::size_t at = 0; at < text.size(); ++at)
    if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) lines += text[at];
  return lines;
}

}  // namespace run_program_detail

// The arguments are one command line: quote a word with shell_word. The
// environment holds NAME=value words added for the program alone. A
// program still running after limit milliseconds is ended, with status 124
// as timeout(1) gives on Linux.
inline program_run run_program_for(DWORD limit, const std::string& program, const std::string& arguments,
                                   const std::string& environment = "") {
  using namespace run_program_detail;
  TempDir folder;
  std::string out = folder.file("stdout"), err = folder.file("stderr");
  program_run run;
  HANDLE in = inheritable_file("NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out_file = inheritable_file(out, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err_file = inheritable_file(err, GENERIC_WRITE, CREATE_ALWAYS);
  std::wstring command = to_wide(shell_word(program) + " " + arguments);
  std::wstring block = environment_block(environment);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = in;
  start.hStdOutput = out_file;
  start.hStdError = err_file;
  PROCESS_INFORMATION process{};
  bool started = in != INVALID_HANDLE_VALUE && out_file != INVALID_HANDLE_VALUE &&
                 err_file != INVALID_HANDLE_VALUE &&
                 CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &start,
                                &process);
  for (HANDLE handle : {in, out_file, err_file})
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  if (started) {
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, limit) == WAIT_TIMEOUT) {
      TerminateProcess(process.hProcess, 124);
      WaitForSingleObject(process.hProcess, INFINITE);
    }
    if (GetExitCodeProcess(process.hProcess, &code)) run.exit_status = static_cast<int>(code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  run.out = without_carriage_returns(read_whole_file(out));
  run.err = without_carriage_returns(read_whole_file(err));
  return run;
}

inline program_run run_program(const std::string& program, const std::string& arguments,
                               const std::string& environment = "") {
  return run_program_for(INFINITE, program, arguments, environment);
}
