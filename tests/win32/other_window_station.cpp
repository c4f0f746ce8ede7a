// other_window_station.exe COMMAND_LINE: runs COMMAND_LINE on the desktop of
// a window station of its own, which is not the visible one (as a service
// or a scheduled task runs), and ends with its exit status; 125 when the
// station or the program could not be made.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The command line after this program's own name.
std::wstring rest_of_command_line() {
  const wchar_t* line = GetCommandLineW();
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

int failed(const char* what) {
  std::fprintf(stderr, "other_window_station: %s failed (%lu)\n", what, GetLastError());
  return 125;
}

}  // namespace

int main() {
  std::wstring command = rest_of_command_line();
  if (command.empty()) {
    std::fprintf(stderr, "usage: other_window_station COMMAND_LINE\n");
    return 125;
  }
  HWINSTA station = CreateWindowStationW(L"Hidden", 0, WINSTA_ALL_ACCESS, nullptr);
  if (station == nullptr) return failed("CreateWindowStationW");
  HWINSTA own = GetProcessWindowStation();
  if (!SetProcessWindowStation(station)) return failed("SetProcessWindowStation");
  HDESK desktop = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  SetProcessWindowStation(own);
  if (desktop == nullptr) return failed("CreateDesktopW");
  STARTUPINFOW start{};
  start.cb = sizeof start;
  std::wstring place = L"Hidden\\Default";
  start.lpDesktop = place.data();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process))
    return failed("CreateProcessW");
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 125;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
