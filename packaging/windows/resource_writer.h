// What the writer of the Windows programs' resources shares between the
// programs' parts: the output folder with its failures, and pictures as
// the icon writer takes them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QPixmap>

#include "win32/icon_file.h"

class ResourceWriter {
 public:
  explicit ResourceWriter(std::string folder) : folder_(std::move(folder)) {}

  // Writes name in the folder; a failure is reported and remembered.
  void file(const std::string& name, const std::string& content);
  void fail(const std::string& why);
  bool failed() const { return failed_; }

 private:
  std::string folder_;
  bool failed_ = false;
};

win32::argb_picture argb(const QPixmap& pixmap);

// The picture that draw makes at each of the sides.
std::vector<win32::argb_picture> sizes_of(const std::function<QPixmap(int)>& draw, const std::vector<int>& sides);

// Each program's script and files (kestrel_resource_files.cpp,
// setup_resource_files.cpp: the two programs' ids are apart).
void write_kestrel(ResourceWriter& out, const std::string& version);
void write_setup(ResourceWriter& out, const std::string& version);
