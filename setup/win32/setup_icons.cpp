#include "setup/win32/setup_icons.h"

#include "setup/resources/setup_resources.h"

namespace {

HICON icon(int id, int metric_x, int metric_y) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                       GetSystemMetrics(metric_x), GetSystemMetrics(metric_y), LR_SHARED));
}

}  // namespace

HICON large_setup_icon() { return icon(IDI_SETUP, SM_CXICON, SM_CYICON); }

HICON small_setup_icon() { return icon(IDI_SETUP_SMALL, SM_CXSMICON, SM_CYSMICON); }
