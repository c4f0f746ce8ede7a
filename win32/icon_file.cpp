#include "win32/icon_file.h"

#include <cstddef>

namespace win32 {

namespace {

// Little-endian fields, as every Windows file format stores them.
void put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

bool well_formed(const argb_picture& picture, int largest) {
  return picture.width >= 1 && picture.height >= 1 && picture.width <= largest && picture.height <= largest &&
         picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height;
}

constexpr std::uint32_t INFO_HEADER_SIZE = 40;

// A BITMAPINFOHEADER without compression.
void put_info_header(std::string& out, int width, int height, unsigned bits, std::uint32_t image_size) {
  put32(out, INFO_HEADER_SIZE);
  put32(out, static_cast<std::uint32_t>(width));
  put32(out, static_cast<std::uint32_t>(height));
  put16(out, 1);  // planes
  put16(out, bits);
  put32(out, 0);  // no compression
  put32(out, image_size);
  put32(out, 2835);  // 72 dots per inch, in dots per metre
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
}

// One image of an icon: the header (with the height of colour and mask
// together), the 32-bit colours and the 1-bit mask, both from the bottom row.
std::string icon_image(const argb_picture& picture) {
  const std::size_t mask_row = ((picture.width + 31) / 32) * 4;
  const std::uint32_t colours = static_cast<std::uint32_t>(picture.width) * picture.height * 4;
  const std::uint32_t mask = static_cast<std::uint32_t>(mask_row * picture.height);
  std::string out;
  put_info_header(out, picture.width, picture.height * 2, 32, colours + mask);
  for (int y = picture.height - 1; y >= 0; --y)
    for (int x = 0; x < picture.width; ++x) put32(out, picture.pixels[static_cast<std::size_t>(y) * picture.width + x]);
  for (int y = picture.height - 1; y >= 0; --y) {
    std::string row(mask_row, '\0');
    for (int x = 0; x < picture.width; ++x)
      if ((picture.pixels[static_cast<std::size_t>(y) * picture.width + x] >> 24) == 0)
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    out += row;
  }
  return out;
}

// The colour a pixel shows over a light button face.
std::uint32_t over_face(std::uint32_t pixel) {
  constexpr unsigned FACE = 0xf0;
  const unsigned alpha = pixel >> 24;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned channel = (pixel >> shift) & 0xff;
    out |= static_cast<std::uint32_t>((channel * alpha + FACE * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

std::string icon_file(const std::vector<argb_picture>& pictures) {
  if (pictures.empty() || pictures.size() > 0xffff) return std::string();
  std::vector<std::string> images;
  for (const argb_picture& picture : pictures) {
    if (!well_formed(picture, 256)) return std::string();
    images.push_back(icon_image(picture));
  }
  std::string out;
  put16(out, 0);
  put16(out, 1);  // an icon, not a cursor
  put16(out, static_cast<unsigned>(pictures.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // A side of 256 is written as 0.
    out += static_cast<char>(pictures[i].width & 0xff);
    out += static_cast<char>(pictures[i].height & 0xff);
    out += '\0';  // no palette
    out += '\0';
    put16(out, 1);
    put16(out, 32);
    put32(out, static_cast<std::uint32_t>(images[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const std::string& image : images) out += image;
  return out;
}

std::string bitmap_file(const argb_picture& picture, std::uint32_t background) {
  if (!well_formed(picture, 32767)) return std::string();
  const std::size_t row_size = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
  const std::uint32_t image_size = static_cast<std::uint32_t>(row_size * picture.height);
  constexpr std::uint32_t FILE_HEADER_SIZE = 14;
  std::string out = "BM";
  put32(out, FILE_HEADER_SIZE + INFO_HEADER_SIZE + image_size);
  put32(out, 0);
  put32(out, FILE_HEADER_SIZE + INFO_HEADER_SIZE);
  put_info_header(out, picture.width, picture.height, 24, image_size);
  for (int y = picture.height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
      const std::uint32_t colour = (pixel >> 24) == 0 ? background : over_face(pixel);
      row += static_cast<char>(colour & 0xff);
      row += static_cast<char>((colour >> 8) & 0xff);
      row += static_cast<char>((colour >> 16) & 0xff);
    }
    row.resize(row_size, '\0');
    out += row;
  }
  return out;
}

}  // namespace win32
