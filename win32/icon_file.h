// Icon (.ico) and bitmap (.bmp) files from pictures drawn at build time, so
// that the Windows programs carry the pictures the Linux ones draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

// A picture of 32-bit pixels 0xAARRGGBB, straight (not premultiplied)
// alpha, rows from the top.
struct argb_picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// An .ico file holding each picture (sides 1 to 256) as a 32-bit image with
// its transparency mask. Empty when a picture's size is out of range or
// does not match its pixels.
std::string icon_file(const std::vector<argb_picture>& pictures);

// A 24-bit .bmp file of the picture, with transparent pixels in the given
// colour (a toolbar's bitmap marks its background by a colour). Empty when
// the picture's size does not match its pixels.
std::string bitmap_file(const argb_picture& picture, std::uint32_t background);

}  // namespace win32
