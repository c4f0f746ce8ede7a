// The recent-file list: newest first, no doubles, cut to its size.
#include "framework/document/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using paths = std::vector<std::string>;

TEST(RecentFiles, NewestFirstCutToSize) {
  fw::RecentFiles recent(4);
  for (const char* path : {"/s/1.sav", "/s/2.sav", "/s/3.sav", "/s/4.sav", "/s/5.sav"}) recent.add(path);
  // Five files in a list of four: /s/1.sav, the oldest, falls off the end.
  EXPECT_EQ(recent.entries(), (paths{"/s/5.sav", "/s/4.sav", "/s/3.sav", "/s/2.sav"}));
}

TEST(RecentFiles, OpeningAgainMovesUpWithoutDoubling) {
  fw::RecentFiles recent(4);
  recent.add("/s/1.sav");
  recent.add("/s/2.sav");
  // The path is normalized to /s/1.sav before it is compared, so the entry is found and moved up.
  recent.add("/s/./1.sav");
  EXPECT_EQ(recent.entries(), (paths{"/s/1.sav", "/s/2.sav"}));
}

TEST(RecentFiles, RelativePathsBecomeAbsolute) {
  fw::RecentFiles recent(4);
  recent.add("game.sav");
  ASSERT_EQ(recent.entries().size(), 1u);
  EXPECT_EQ(recent.entries()[0].front(), '/');
  // The folder in between depends on where the test runs, so only the last nine characters,
  // "/game.sav", are compared.
  EXPECT_EQ(recent.entries()[0].substr(recent.entries()[0].size() - 9), "/game.sav");
}

TEST(RecentFiles, AssignDropsEmptyAndDoubleEntries) {
  fw::RecentFiles recent(3);
  recent.assign({"", "/a.sav", "/a.sav", "/b.sav", "", "/c.sav", "/d.sav"});
  // assign keeps the given order, and the limit of three counts only the entries that are kept.
  EXPECT_EQ(recent.entries(), (paths{"/a.sav", "/b.sav", "/c.sav"}));
  recent.remove(1);
  // An index past the end changes nothing.
  recent.remove(7);
  EXPECT_EQ(recent.entries(), (paths{"/a.sav", "/c.sav"}));
}

// An entry that failed to open leaves the list; opened or called off, it
// stays where it is (the document's open moves it up on its own).
TEST(RecentFiles, OpeningAnEntryDropsOnlyOneThatFailed) {
  const struct {
    fw::open_result result;
    paths left;
  } cases[] = {
      {fw::open_result::opened, {"/a.sav", "/b.sav", "/c.sav"}},
      {fw::open_result::abandoned, {"/a.sav", "/b.sav", "/c.sav"}},
      {fw::open_result::failed, {"/a.sav", "/c.sav"}},
  };
  for (const auto& c : cases) {
    fw::RecentFiles recent(4);
    recent.assign({"/a.sav", "/b.sav", "/c.sav"});
    std::string asked;
    EXPECT_EQ(recent.open_entry(1, [&](const std::string& path) {
      asked = path;
      return c.result;
    }), c.result);
    EXPECT_EQ(asked, "/b.sav");
    EXPECT_EQ(recent.entries(), c.left);
  }
  fw::RecentFiles recent(4);
  recent.assign({"/a.sav"});
  EXPECT_EQ(recent.open_entry(3, [](const std::string&) -> fw::open_result { throw 0; }), fw::open_result::failed);
  EXPECT_EQ(recent.entries(), paths{"/a.sav"});
}

}  // namespace
