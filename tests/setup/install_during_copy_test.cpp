// The install run during a file's copy: a Cancel confirmed between two
// pieces of a file, or after its last piece.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/filecopy.h"
#include "setup/engine/install.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/savegame_builder.h"

namespace fs = std::filesystem;

namespace {

// A file of two and a half pieces.
const std::size_t SIZE = COPY_PIECE_SIZE * 5 / 2;

// Confirms Cancel at the first question during a copy that it is told
// to: after a file's last piece, or only within a file.
class CancellingDuringCopy : public ScriptedFrontend {
 public:
  bool within_a_file_only = false;
  std::vector<std::pair<long long, long long>> told;
  bool cancelled_during_copy(long long done, long long in_all) override {
    told.emplace_back(done, in_all);
    return !within_a_file_only || done < in_all;
  }
};

class InstallDuringCopy : public SetupTest {};

}  // namespace

// A Cancel confirmed between two pieces of a file stops its copy: nothing of
// it is left or logged, and the run ends. One confirmed after a file's last
// piece comes too late for that file, which stays, logged; the run ends
// before the next file.
TEST_F(InstallDuringCopy, CancelConfirmedDuringACopyEndsTheRun) {
  configure({"file = small.txt", "file = large.bin", "file = after.txt"});
  source_file("small.txt", "small");
  source_file("large.bin", patterned_payload(SIZE));
  source_file("after.txt", "after");
  const long long piece = static_cast<long long>(COPY_PIECE_SIZE);
  const long long size = static_cast<long long>(SIZE);
  for (bool within_a_file : {false, true}) {
    SCOPED_TRACE(within_a_file ? "within a file" : "after a file's last piece");
    fs::remove_all(apps);
    fs::remove_all(windows + "/UnInstal");
    ASSERT_TRUE(setup->load_config("setup.ini"));
    CancellingDuringCopy frontend;
    frontend.within_a_file_only = within_a_file;
    const install_result result = run_install(*setup, frontend);
    setup->log.close_setup_log();
    EXPECT_EQ(result.outcome, install_outcome::cancelled);
    using told = std::vector<std::pair<long long, long long>>;
    const told expected = within_a_file ? told{{5, 5}, {piece, size}} : told{{5, 5}};
    EXPECT_EQ(frontend.told, expected);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(install))
      left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"small.txt", "uninstal.sh"}));
    const lines logged = logged_after_opening(windows + "/UnInstal/Star Chart.log");
    EXPECT_EQ(logged.back(), "MkFile=" + install + "small.txt");
  }
}
