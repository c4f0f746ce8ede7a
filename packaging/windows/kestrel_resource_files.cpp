#include <algorithm>

#include <QImage>

#include "kestrel/gui/icons.h"
#include "kestrel/resources/editor_resources.h"
#include "packaging/windows/resource_writer.h"
#include "win32/resource_script.h"

namespace {

// The toolbar bitmap's background, which the image list takes as its mask.
constexpr std::uint32_t TOOLBAR_MASK = 0xff00ff;

// The toolbar's buttons side by side, in the toolbar's order, separators
// left out.
win32::argb_picture toolbar_strip() {
  std::vector<QImage> buttons;
  for (int id : toolbar_buttons())
    if (id != 0)
      buttons.push_back(toolbar_icon(id)
                            .pixmap(TOOLBAR_BUTTON_WIDTH, TOOLBAR_BUTTON_HEIGHT)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32));
  win32::argb_picture picture;
  picture.width = TOOLBAR_BUTTON_WIDTH * static_cast<int>(buttons.size());
  picture.height = TOOLBAR_BUTTON_HEIGHT;
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  for (std::size_t b = 0; b < buttons.size(); ++b)
    for (int y = 0; y < std::min(buttons[b].height(), TOOLBAR_BUTTON_HEIGHT); ++y)
      for (int x = 0; x < std::min(buttons[b].width(), TOOLBAR_BUTTON_WIDTH); ++x)
        picture.pixels[static_cast<std::size_t>(y) * picture.width + b * TOOLBAR_BUTTON_WIDTH + x] =
            buttons[b].pixel(x, y);
  return picture;
}

}  // namespace

void write_kestrel(ResourceWriter& out, const std::string& version) {
  win32::ResourceScript script;
  std::string error;
  script.add_manifest("kestrel.exe.manifest");
  script.add_icon(IDR_MAINFRAME, "kestrel.ico");
  script.add_bitmap(IDR_MAINFRAME, "kestrel-toolbar.bmp");
  script.add_menu(IDR_MAINFRAME, main_menu());
  if (!script.add_accelerators(IDR_MAINFRAME, main_accelerators(), error)) out.fail(error);
  script.add_strings(editor_strings());
  out.file("kestrel.rc", script.text());
  out.file("kestrel.exe.manifest", win32::application_manifest("Kestrel", "Redguard savegame editor", version));
  out.file("kestrel.ico", win32::icon_file(sizes_of([](int side) { return application_icon().pixmap(side, side); },
                                                    {16, 24, 32, 48, 64, 256})));
  out.file("kestrel-toolbar.bmp", win32::bitmap_file(toolbar_strip(), TOOLBAR_MASK));
}

