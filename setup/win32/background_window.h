// The window behind the wizard's pages on Windows: it fills the screen in
// dark blue, with the application's title line at its top left and the
// setup program's credit line at its bottom right, as on Linux.
#pragma once

#include <windows.h>

#include <string>

class BackgroundWindow {
 public:
  // title_line is "<title> Application Setup...". Shown maximized.
  explicit BackgroundWindow(const std::string& title_line);
  ~BackgroundWindow();
  BackgroundWindow(const BackgroundWindow&) = delete;
  BackgroundWindow& operator=(const BackgroundWindow&) = delete;

  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  void paint(HDC dc) const;

  std::wstring title_line_;
  std::wstring credit_line_;
  HFONT title_font_ = nullptr;
  HFONT credit_font_ = nullptr;
  HWND window_ = nullptr;
};
