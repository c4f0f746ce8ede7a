// setup_handler looks up its folders while the program starts, before any
// test can set the overrides, and creates the default ones when they are
// missing. This object runs first (the lowest initialisation priority) and
// points the home folder of the whole test process at a scratch folder, so
// the tests never touch the real one.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace {

class ScratchHome {
 public:
  ScratchHome() {
    std::random_device random;
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::error_code error;
    do {
      folder_ = std::filesystem::temp_directory_path() /
                ("setup-tests-home-" + std::to_string(stamp) + "-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(folder_, error));
    ::setenv("HOME", folder_.c_str(), 1);
    for (const char* name :
         {"XDG_DATA_HOME", "SETUP_WINDOWS_DIR", "SETUP_SYSTEM_DIR", "SETUP_PROGRAMS_DIR"})
      ::unsetenv(name);
  }
  ~ScratchHome() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

 private:
  std::filesystem::path folder_;
};

__attribute__((init_priority(101))) ScratchHome scratch_home;

}  // namespace
