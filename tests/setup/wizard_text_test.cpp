#include "setup/wizard/wizard_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/setup/setup_fixture.h"
#include "tests/support/case_name.h"

namespace {

// The texts of every page for one configuration.
struct texts_case {
  const char* name;
  lines config;
  std::string title;
  std::string welcome;
  std::string install;  // "<home>" stands for the home folder
  std::string complete;
  std::string error;  // for the detail "Error installing application!"
};

// GoogleTest finds this by argument lookup and prints a failing row by its name instead of dumping
// the struct.
void PrintTo(const texts_case& c, std::ostream* out) { *out << c.name; }

// SetupTest already brings the testing::Test base, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second one.
class WizardTexts : public SetupTest, public testing::WithParamInterface<texts_case> {};

TEST_P(WizardTexts, OfEachPage) {
  const texts_case& c = GetParam();
  ASSERT_TRUE(load(c.config));
  EXPECT_EQ(title_line(setup->config), c.title);
  EXPECT_EQ(welcome_message(setup->config), c.welcome);
  std::string install = c.install;
  std::string::size_type at = install.find("<home>");
  if (at != std::string::npos) install.replace(at, 6, home);
#ifdef _WIN32
  // Windows shows the folder in its own separators.
  std::replace(install.begin(), install.end(), '/', '\\');
#endif
  EXPECT_EQ(install_message(setup->config), install);
  EXPECT_EQ(complete_message(setup->config), c.complete);
  EXPECT_EQ(
      setup_error_text("Error installing application!", "Failed to open file!", setup->config),
      c.error);
}

// The rows go from all keys to none. A missing key shows its default ("Unknown", "No description
// supplied", "none", the home folder), and TitleOnly shows that one given key leaves the other
// defaults alone. The configured /opt/Star Chart is expected with a separator added at its end.
INSTANTIATE_TEST_SUITE_P(
    Configurations, WizardTexts,
    testing::Values(
        texts_case{
            "Everything",
            {"apptitle = Star Chart", "desc = Maps the night sky.", "email = stars@example.org",
             "website = www.example.org/chart", "installpath = /opt/Star Chart"},
            "Star Chart Application Setup...",
            "This program will setup and install the Star Chart application on your computer.  "
            "Maps the night sky.  You may abort the setup by pressing the Cancel button at any "
            "time.\n\nPress the Next button below to continue...",
            "Installing the Star Chart application to /opt/Star Chart/.  Press the cancel "
            "button to abort the installation.",
            "The Star Chart application has been installed.  If have problems or questions "
            "about the program:\n\n     E-Mail: stars@example.org\n     Web Site: "
            "www.example.org/chart\n\nPress the Finish button below to exit setup...",
            "Error installing application!\n     Reported Error: Failed to open file!\n\nThe "
            "setup program has been halted by an error.  For assistance you may contact:\n"
            "          stars@example.org\n\nAborting Setup..."},
        texts_case{
            "Nothing",
            {"; no keys at all"},
            "Unknown Application Setup...",
            "This program will setup and install the Unknown application on your computer.  "
            "No description supplied  You may abort the setup by pressing the Cancel button at "
            "any time.\n\nPress the Next button below to continue...",
            "Installing the Unknown application to <home>/.  Press the cancel button to abort the "
            "installation.",
            "The Unknown application has been installed.  If have problems or questions about "
            "the program:\n\n     E-Mail: none\n     Web Site: none\n\nPress the Finish button "
            "below to exit setup...",
            "Error installing application!\n     Reported Error: Failed to open file!\n\nThe "
            "setup program has been halted by an error.  For assistance you may contact:\n"
            "          none\n\nAborting Setup..."},
        texts_case{
            "TitleOnly",
            {"apptitle = Star Chart"},
            "Star Chart Application Setup...",
            "This program will setup and install the Star Chart application on your computer.  "
            "No description supplied  You may abort the setup by pressing the Cancel button at "
            "any time.\n\nPress the Next button below to continue...",
            "Installing the Star Chart application to <home>/.  Press the cancel button to abort "
            "the installation.",
            "The Star Chart application has been installed.  If have problems or questions "
            "about the program:\n\n     E-Mail: none\n     Web Site: none\n\nPress the Finish "
            "button below to exit setup...",
            "Error installing application!\n     Reported Error: Failed to open file!\n\nThe "
            "setup program has been halted by an error.  For assistance you may contact:\n"
            "          none\n\nAborting Setup..."}),
    case_name());

// ---- Cutting to the buffers ------------------------------------------------

class WizardTextLimits : public SetupTest {};

TEST_F(WizardTextLimits, AMessageKeepsAtMostItsBufferLessTheTerminator) {
  setup->config.set_app_desc("");
  const std::size_t fixed = welcome_message(setup->config).size();
  const std::string tail = "Press the Next button below to continue...";
  for (std::size_t total : {MESSAGE_SIZE - 1, MESSAGE_SIZE, MESSAGE_SIZE + 500}) {
    setup->config.set_app_desc(std::string(total - fixed, 'x').c_str());
    std::string welcome = welcome_message(setup->config);
    EXPECT_EQ(welcome.size(), MESSAGE_SIZE - 1) << total;
    // Only the text that fits is whole; a longer one loses its end.
    const bool whole = welcome.size() >= tail.size() &&
                       welcome.compare(welcome.size() - tail.size(), tail.size(), tail) == 0;
    EXPECT_EQ(whole, total < MESSAGE_SIZE) << total;
  }
}

TEST_F(WizardTextLimits, EveryMessageIsCut) {
  const std::string huge(3 * MESSAGE_SIZE, 'y');
  setup->config.set_app_title(huge.c_str());
  setup->config.set_app_email(huge.c_str());
  for (const std::string& text :
       {title_line(setup->config), welcome_message(setup->config), install_message(setup->config),
        complete_message(setup->config), setup_error_text(huge, huge.c_str(), setup->config)})
    EXPECT_EQ(text.size(), MESSAGE_SIZE - 1);
}

TEST_F(WizardTextLimits, TheDetailIsCutBeforeTheRestFollows) {
  for (std::size_t length : {DETAIL_SIZE - 1, DETAIL_SIZE, 4 * DETAIL_SIZE}) {
    std::string text =
        setup_error_text(std::string(length, 'd'), "Failed to open file!", setup->config);
    lines shown = split_lines(text);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::string(std::min(length, DETAIL_SIZE - 1), 'd'));
    EXPECT_EQ(shown[1], "     Reported Error: Failed to open file!");
  }
}

TEST_F(WizardTextLimits, AMissingMessageShowsAsEmpty) {
  lines shown = split_lines(setup_error_text("Detail", nullptr, setup->config));
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[1], "     Reported Error: ");
}

}  // namespace
