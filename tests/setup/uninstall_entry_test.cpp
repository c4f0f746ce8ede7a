#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "setup/engine/uninstall_entry.h"

namespace {

using values = std::vector<std::pair<std::string, std::string>>;

setup_config star_chart() {
  setup_config config;
  config.app_title = "Star Chart";
  config.install_path = "C:\\Apps\\Star Chart\\";
  return config;
}

TEST(UninstallEntry, NamesTheProgramItsUninstallerAndItsFolder) {
  const uninstall_entry entry =
      uninstall_entry_of(star_chart(), "C:\\Users\\p\\AppData\\Local\\UnInstal/uninstal.exe",
                         "C:\\Users\\p\\AppData\\Local\\UnInstal/Star Chart.log");
  EXPECT_EQ(entry.key, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Star Chart");
  EXPECT_EQ(entry.values,
            (values{{"DisplayName", "Star Chart"},
                    {"UninstallString",
                     "\"C:\\Users\\p\\AppData\\Local\\UnInstal\\uninstal.exe\" -- "
                     "\"C:\\Users\\p\\AppData\\Local\\UnInstal\\Star Chart.log\""},
                    {"InstallLocation", "C:\\Apps\\Star Chart\\"}}));
}

// A second install of the title has a log of its own, and so a key of its
// own: removing one leaves the other listed.
TEST(UninstallEntry, SecondInstallHasTheKeyOfItsLog) {
  EXPECT_EQ(uninstall_entry_of(star_chart(), "C:\\U\\uninstal.exe", "C:\\U\\Star Charta.log").key,
            "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Star Charta");
}

TEST(UninstallEntry, NamesTheAuthorSiteAndAddressTheyAreGiven) {
  setup_config config = star_chart();
  config.app_author = "Tavon";
  config.app_website = "https://tavon.example/chart";
  config.app_email = "chart@tavon.example";
  const values written = uninstall_entry_of(config, "C:\\U\\uninstal.exe", "C:\\U\\Star Chart.log").values;
  EXPECT_EQ(values(written.begin() + 3, written.end()),
            (values{{"Publisher", "Tavon"},
                    {"URLInfoAbout", "https://tavon.example/chart"},
                    {"HelpLink", "mailto:chart@tavon.example"}}));
}

TEST(UninstallEntry, LoggedKeysAreTakenOnlyBelowTheUsersRegistry) {
  EXPECT_EQ(key_below_user_root("HKEY_CURRENT_USER\\Software\\X"), "Software\\X");
  EXPECT_EQ(key_below_user_root("HKEY_LOCAL_MACHINE\\Software\\X"), "");
  EXPECT_EQ(key_below_user_root("Software\\X"), "");
}

}  // namespace
