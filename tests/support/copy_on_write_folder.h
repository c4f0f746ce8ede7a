// A folder on a copy-on-write file system, for the tests and benchmarks of
// copies that share extents: a btrfs file system made in a loop file and
// mounted below a folder of the caller's, for as long as the object lives.
// It needs root and mkfs.btrfs (btrfs-progs); where either is missing, or
// the kernel will not mount it, why() says so and path() is empty.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class copy_on_write_folder {
 public:
  // Makes the file system below base (which must exist), size_mb in size.
  explicit copy_on_write_folder(const std::filesystem::path& base, int size_mb = 400)
      : image_(base / "cow.img"), mount_(base / "cow") {
    if (std::system("test \"$(id -u)\" = 0") != 0) {
      why_ = "not running as root, which mounting a loop file needs";
      return;
    }
    if (std::system("command -v mkfs.btrfs >/dev/null 2>&1") != 0) {
      why_ = "mkfs.btrfs is missing (Debian package btrfs-progs)";
      return;
    }
    std::error_code error;
    std::filesystem::create_directories(mount_, error);
    const std::string image = quoted(image_.string()), mount = quoted(mount_.string());
    if (std::system(("truncate -s " + std::to_string(size_mb) + "M " + image +
                     " && mkfs.btrfs -q " + image + " >/dev/null 2>&1")
                        .c_str()) != 0) {
      why_ = "mkfs.btrfs could not make a file system in " + image_.string();
      return;
    }
    if (std::system(("mount -o loop " + image + " " + mount + " 2>/dev/null").c_str()) != 0) {
      why_ = "the loop file could not be mounted (no loop devices, or no btrfs in the kernel)";
      return;
    }
    mounted_ = true;
  }
  ~copy_on_write_folder() {
    if (mounted_) std::system(("umount " + quoted(mount_.string())).c_str());
    std::error_code error;
    std::filesystem::remove(image_, error);
  }
  copy_on_write_folder(const copy_on_write_folder&) = delete;
  copy_on_write_folder& operator=(const copy_on_write_folder&) = delete;

  // The mounted folder, or empty when there is none.
  std::filesystem::path path() const { return mounted_ ? mount_ : std::filesystem::path(); }
  const std::string& why() const { return why_; }

 private:
  static std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

  std::filesystem::path image_;
  std::filesystem::path mount_;
  bool mounted_ = false;
  std::string why_;
};
