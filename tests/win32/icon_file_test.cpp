// The icon and bitmap files: their headers, the image rows from the bottom,
// the transparency mask and the toolbar's background colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "win32/icon_file.h"

namespace {

std::uint32_t u16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::uint32_t u32(const std::string& bytes, std::size_t at) { return u16(bytes, at) | u16(bytes, at + 2) << 16; }

// A picture of side pixels, all transparent but for the top left pixel.
win32::argb_picture corner_picture(int width, int height, std::uint32_t corner) {
  win32::argb_picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  picture.pixels[0] = corner;
  return picture;
}

TEST(IconFile, DirectoryNamesEachImageWithItsSizeAndPlace) {
  const std::string file = win32::icon_file({corner_picture(16, 16, 0xff112233), corner_picture(256, 256, 0)});
  ASSERT_GE(file.size(), 6u + 2 * 16);
  EXPECT_EQ(u16(file, 0), 0u);
  EXPECT_EQ(u16(file, 2), 1u);  // an icon
  EXPECT_EQ(u16(file, 4), 2u);
  const std::size_t first = u32(file, 6 + 12);
  const std::size_t second = u32(file, 6 + 16 + 12);
  EXPECT_EQ(static_cast<unsigned char>(file[6]), 16);
  EXPECT_EQ(static_cast<unsigned char>(file[6 + 16]), 0);  // 256 is written as 0
  EXPECT_EQ(first, 6u + 2 * 16);
  EXPECT_EQ(second, first + u32(file, 6 + 8));
  EXPECT_EQ(file.size(), second + u32(file, 6 + 16 + 8));
  // The image's header counts the colours and the mask as one picture of
  // twice the height.
  EXPECT_EQ(u32(file, first), 40u);
  EXPECT_EQ(u32(file, first + 8), 32u);
  EXPECT_EQ(u16(file, first + 14), 32u);
}

TEST(IconFile, ColoursFromTheBottomRowAndTheMaskMarksTransparentPixels) {
  const int side = 16;
  const std::string file = win32::icon_file({corner_picture(side, side, 0xff112233)});
  const std::size_t image = u32(file, 6 + 12);
  const std::size_t colours = image + 40;
  // The top left pixel is the first of the last row written, as B, G, R, A.
  const std::size_t top_left = colours + static_cast<std::size_t>(side - 1) * side * 4;
  EXPECT_EQ(u32(file, top_left), 0xff112233u);
  EXPECT_EQ(u32(file, colours), 0u);
  // The mask: rows of 32 bits; the top row is last, its first bit clear
  // (opaque), the next set (transparent).
  const std::size_t mask = colours + static_cast<std::size_t>(side) * side * 4;
  const std::size_t mask_top = mask + static_cast<std::size_t>(side - 1) * 4;
  EXPECT_EQ(static_cast<unsigned char>(file[mask_top]), 0x7f);
  EXPECT_EQ(static_cast<unsigned char>(file[mask]), 0xff);
  EXPECT_EQ(file.size(), mask + static_cast<std::size_t>(side) * 4);
}

TEST(IconFile, PicturesOutOfRangeOrMismatchedMakeNoFile) {
  win32::argb_picture short_of_pixels = corner_picture(16, 16, 0);
  short_of_pixels.pixels.pop_back();
  EXPECT_EQ(win32::icon_file({short_of_pixels}), "");
  EXPECT_EQ(win32::icon_file({corner_picture(257, 257, 0)}), "");
  EXPECT_EQ(win32::icon_file({}), "");
}

TEST(BitmapFile, RowsArePaddedAndTransparencyBecomesTheBackground) {
  // Three pixels wide: 9 bytes of colour, padded to 12 in each row.
  win32::argb_picture picture = corner_picture(3, 2, 0xff102030);
  picture.pixels[1] = 0x80000000;  // half-transparent black, over the light face
  const std::string file = win32::bitmap_file(picture, 0xff00ff);
  ASSERT_EQ(file.size(), 14u + 40 + 2 * 12);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(u32(file, 2), file.size());
  EXPECT_EQ(u32(file, 10), 54u);
  EXPECT_EQ(u16(file, 14 + 14), 24u);
  const std::size_t bottom_row = 54;
  const std::size_t top_row = 54 + 12;
  // B, G, R of the opaque pixel; the transparent ones in the background.
  EXPECT_EQ(file.substr(top_row, 3), std::string("\x30\x20\x10", 3));
  EXPECT_EQ(file.substr(top_row + 6, 3), std::string("\xff\x00\xff", 3));
  EXPECT_EQ(file.substr(bottom_row, 3), std::string("\xff\x00\xff", 3));
  // Half of black over the face 0xf0 is 0x78 in each channel.
  EXPECT_EQ(file.substr(top_row + 3, 3), std::string("\x78\x78\x78", 3));
}

}  // namespace
