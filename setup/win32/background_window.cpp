#include "setup/win32/background_window.h"

#include "setup/resources/setup_resources.h"
#include "setup/win32/setup_icons.h"
#include "platform/windows/wide_text.h"

namespace {

COLORREF colour(unsigned rgb) { return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

// The system's message font at that height in pixels: the face that every
// Windows and Wine has for its own texts.
HFONT font_of(int pixels, bool bold) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  LOGFONTW font{};
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) font = metrics.lfMessageFont;
  font.lfHeight = -pixels;
  font.lfWidth = 0;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfQuality = CLEARTYPE_QUALITY;
  return CreateFontIndirectW(&font);
}

const wchar_t* class_name() {
  static const std::wstring name = to_wide(setup_string(IDS_WINDOW_CLASS));
  return name.c_str();
}

}  // namespace

BackgroundWindow::BackgroundWindow(const std::string& title_line)
    : title_line_(to_wide(title_line)),
      credit_line_(to_wide(credit_text())),
      title_font_(font_of(TITLE_PIXELS, true)),
      credit_font_(font_of(CREDIT_PIXELS, false)) {
  static const ATOM registered = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = large_setup_icon();
    window_class.hIconSm = small_setup_icon();
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = class_name();
    return RegisterClassExW(&window_class);
  }();
  if (registered == 0) return;
  // The screen's work area, less the task bar: the whole of what the user sees.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  window_ = CreateWindowExW(0, class_name(), to_wide(setup_string(IDS_WINDOW_TITLE)).c_str(),
                            WS_POPUP | WS_CLIPCHILDREN, area.left, area.top, area.right - area.left,
                            area.bottom - area.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) return;
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
}

BackgroundWindow::~BackgroundWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  DeleteObject(title_font_);
  DeleteObject(credit_font_);
}

void BackgroundWindow::paint(HDC dc) const {
  RECT inside;
  GetClientRect(window_, &inside);
  HBRUSH background = CreateSolidBrush(colour(BACKGROUND_RGB));
  FillRect(dc, &inside, background);
  DeleteObject(background);
  InflateRect(&inside, -BACKGROUND_MARGIN, -BACKGROUND_MARGIN);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ before = SelectObject(dc, title_font_);
  SetTextColor(dc, colour(TITLE_RGB));
  DrawTextW(dc, title_line_.c_str(), -1, &inside, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, credit_font_);
  SetTextColor(dc, colour(CREDIT_RGB));
  DrawTextW(dc, credit_line_.c_str(), -1, &inside, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, before);
}

LRESULT CALLBACK BackgroundWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // The handle before CreateWindowExW returns: the first paint needs it.
    static_cast<BackgroundWindow*>(create->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<BackgroundWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint fills it all
    case WM_SIZE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      if (self != nullptr) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        self->paint(dc);
        EndPaint(window, &paint);
        return 0;
      }
      break;
    case WM_CLOSE:
      // The window goes with the wizard's end, not before: closing it from
      // its title bar would leave the pages without their background.
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, w, l);
}
