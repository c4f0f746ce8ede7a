// toolset-windows-resources FOLDER VERSION: writes the Windows programs'
// resource scripts into FOLDER (kestrel.rc, setup.rc, uninstal.rc), with the
// files they name beside them: the icons and the toolbar's bitmap drawn by
// the code that draws them in the Linux windows, and each program's
// manifest. The menu, accelerators, string tables and the setup's version
// block come from the same tables the Qt windows read. The Windows build
// compiles the scripts with windres.
#include <fstream>
#include <iostream>

#include <QGuiApplication>
#include <QImage>

#include "packaging/windows/resource_writer.h"

void ResourceWriter::file(const std::string& name, const std::string& content) {
  std::ofstream out(folder_ + "/" + name, std::ios::binary | std::ios::trunc);
  out << content;
  if (content.empty() || !out.flush()) fail("cannot write " + folder_ + "/" + name);
}

void ResourceWriter::fail(const std::string& why) {
  std::cerr << "toolset-windows-resources: " << why << "\n";
  failed_ = true;
}

win32::argb_picture argb(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  win32::argb_picture picture;
  picture.width = image.width();
  picture.height = image.height();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) picture.pixels.push_back(image.pixel(x, y));
  return picture;
}

std::vector<win32::argb_picture> sizes_of(const std::function<QPixmap(int)>& draw, const std::vector<int>& sides) {
  std::vector<win32::argb_picture> pictures;
  for (int side : sides) pictures.push_back(argb(draw(side)));
  return pictures;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: toolset-windows-resources FOLDER VERSION\n";
    return 2;
  }
  // A build machine has no display to draw on.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  ResourceWriter out(argv[1]);
  write_kestrel(out, argv[2]);
  write_setup(out, argv[2]);
  return out.failed() ? 1 : 0;
}
