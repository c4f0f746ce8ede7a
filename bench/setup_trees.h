// The trees of files that the setup benchmarks of both systems install
// through the setup engine, their folders, and the engine's install and the
// plain copy that it is held against.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "setup/engine/install.h"
#include "setup/engine/setup_type.h"
#include "tests/support/scoped_env.h"

namespace setup_bench {

namespace fs = std::filesystem;

// What an install of a tree is held against.
enum class floor_kind {
  filesystem_copy,  // std::filesystem::copy of the tree
  safe_floor,       // each file into an unnamed file, linked (on Windows a
                    // temporary beside, moved), one log line
  synced_floor,     // the safe floor, then one syncfs (Linux)
  reflink_copy,     // cp -r --reflink=auto, a process as the install is
  tree_copy,        // cp -r of the tree, a process
};

struct tree_case {
  const char* name;  // also the tree's folder; "cow" is the mounted one
  int files;
  std::size_t file_size;
  int pairs;
  double goal;
  floor_kind floor;
  // When not 0, the files lie in this many folders below one folder that a
  // single "file" line names; otherwise each file has a line of its own.
  int folders = 0;
};

// Set for the program run under strace, which works in its parent's folders.
constexpr const char* CHILD_ROOT_VARIABLE = "SETUP_BENCH_CHILD_ROOT";

// The bench's folders. A bench makes them before anything else starts (the
// lowest initialisation priority), so that setup_handler, which looks up
// its folders while the program starts, finds the overrides pointing here.
class BenchFolders {
 public:
  fs::path root, windows, system;

  BenchFolders() {
    const char* child_root = std::getenv(CHILD_ROOT_VARIABLE);
    if (child_root != nullptr) {
      root = child_root;
    } else {
      const char* base = std::getenv("SETUP_BENCH_DIR");
      std::random_device random;
      std::error_code error;
      do {
        root = fs::path(base != nullptr && *base != '\0' ? base : fs::temp_directory_path()) /
               ("setup-bench-" + std::to_string(random()));
      } while (!fs::create_directories(root, error));
      owned_ = true;
    }
    windows = root / "windows";
    system = root / "system";
    set_environment_variable("SETUP_WINDOWS_DIR", windows.string().c_str());
    set_environment_variable("SETUP_SYSTEM_DIR", system.string().c_str());
    set_environment_variable("SETUP_PROGRAMS_DIR", (root / "programs").string().c_str());
  }
  ~BenchFolders() {
    std::error_code error;
    if (owned_) fs::remove_all(root, error);
  }
  BenchFolders(const BenchFolders&) = delete;
  BenchFolders& operator=(const BenchFolders&) = delete;

  // The files alone, so that a copy of the folder copies nothing else.
  fs::path source(const tree_case& tree) const { return root / tree.name / "files"; }
  fs::path install(const tree_case& tree) const { return root / tree.name / "install"; }
  // The same, made where it is missing; empty when it cannot be.
  fs::path made_install(const tree_case& tree) const {
    std::error_code error;
    fs::create_directories(install(tree), error);
    return error ? fs::path() : install(tree);
  }

  // One configuration holds MAX_SETUP_FILES files at the most, so a larger
  // tree is installed by several, one after the other.
  static int config_count(const tree_case& tree) {
    if (tree.folders > 0) return 1;
    return std::max(1, (tree.files + MAX_SETUP_FILES - 1) / MAX_SETUP_FILES);
  }
  fs::path config(const tree_case& tree, int part) const {
    return root / tree.name / ("setup" + std::to_string(part) + ".ini");
  }

  // The tree's files and the configurations that install them.
  void prepare(const tree_case& tree) const {
    fs::create_directories(windows);
    fs::create_directories(system);
    fs::create_directories(source(tree));
    std::vector<char> block(std::max<std::size_t>(tree.file_size, 2));
    std::mt19937 random(42);
    for (char& byte : block) byte = static_cast<char>(random());
    if (tree.folders > 0) {
      std::ofstream config(this->config(tree, 0));
      config << "apptitle = Bench\ninstallpath = " << install(tree).string() << "\nfile = tree\n";
      for (int i = 0; i < tree.files; ++i) {
        block[0] = static_cast<char>(i);
        block[1] = static_cast<char>(i >> 8);
        const fs::path folder = source(tree) / "tree" / ("folder" + std::to_string(i % tree.folders));
        fs::create_directories(folder);
        std::ofstream(folder / file_name(i), std::ios::binary)
            .write(block.data(), static_cast<std::streamsize>(tree.file_size));
      }
      return;
    }
    for (int part = 0; part < config_count(tree); ++part) {
      std::ofstream config(this->config(tree, part));
      config << "apptitle = Bench\ninstallpath = " << install(tree).string() << "\n";
      int first = part * MAX_SETUP_FILES;
      for (int i = first; i < std::min(tree.files, first + MAX_SETUP_FILES); ++i) {
        block[0] = static_cast<char>(i);  // no two files alike
        block[1] = static_cast<char>(i >> 8);
        std::ofstream(source(tree) / file_name(i), std::ios::binary)
            .write(block.data(), static_cast<std::streamsize>(tree.file_size));
        config << "file = " << file_name(i) << "\n";
      }
    }
  }

  // What one install or copy left, so that the next one starts afresh: the
  // shortcut of setup-cli's run too, which a later run would otherwise
  // replace rather than make.
  bool clear_destinations(const tree_case& tree) const {
    std::error_code error;
    fs::remove_all(install(tree), error);
    if (!error) fs::remove_all(windows / "UnInstal", error);
    if (!error) fs::remove_all(root / "programs", error);
    return !error;
  }

 private:
  static std::string file_name(int index) { return "file" + std::to_string(index) + ".bin"; }
  bool owned_ = false;
};

class QuietFrontend : public install_frontend {
 public:
  void show_progress(const char*, const char*) override {}
  bool cancel_confirmed() override { return false; }
  overwrite_answer ask_overwrite(const char*) override { return overwrite_answer::abort; }
};

// The engine reads the files relative to the current folder, as setup does
// in the folder of its package.
inline bool engine_install(const BenchFolders& folders, const tree_case& tree) {
  std::error_code error;
  fs::current_path(folders.source(tree), error);
  if (error) return false;
  QuietFrontend frontend;
  for (int part = 0; part < BenchFolders::config_count(tree); ++part) {
    if (!setup_handler.load_config(folders.config(tree, part).string().c_str())) return false;
    install_result result = run_install(setup_handler, frontend);
    if (tree.floor == floor_kind::synced_floor && !make_install_durable(setup_handler))
      return false;
    setup_handler.log.close_setup_log();
    if (result.outcome != install_outcome::complete) return false;
  }
  return true;
}

inline bool filesystem_copy(const BenchFolders& folders, const tree_case& tree) {
  std::error_code error;
  fs::copy(folders.source(tree), folders.install(tree), fs::copy_options::recursive, error);
  return !error;
}

}  // namespace setup_bench
