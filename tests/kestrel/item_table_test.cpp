// The table of all items without windows: the rows a filter keeps, the order
// a column sorts them in, and where the main window goes on the screen.
#include "kestrel/document/item_table.h"
#include "kestrel/document/window_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrel/rgsavegame.h"
#include "tests/support/savegame_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// The example's items, and a few more that tell a value sort from a text
// sort and a field from the bytes carried through unseen.
ItemPayload table_items() {
  ItemPayload items = example_items();
  items.items[10] = {-5, 0, 0, 0, 0, 0};
  items.items[11] = {100, 0, 0, 0, 0, 0};
  items.items[12] = {20, 0, 0, 0, 0, 0};
  items.items[20] = {0, 0, 0, 3, 0, 0};  // only the unknown field
  items.items[21] = {0, 0, 0, 0, 9, 4};  // only what is not a field
  return items;
}

class ItemTableTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(load(example_savegame(table_items()))); }

  bool load(const std::string& bytes) {
    const std::string path = folder_.file("table.sav");
    write_whole_file(path, bytes);
    return savegame_.load(path.c_str());
  }

  TempDir folder_;
  CRGSaveGame savegame_;
};

struct filter_case {
  const char* name;
  item_filter filter;
  std::vector<int> rows;
};

TEST_F(ItemTableTest, FilterKeepsLabelsInAnyCaseAndItemsNotZero) {
  const filter_case cases[] = {
      {"upper_case_part", {"GOLD", false}, {2, 9}},
      {"part_in_the_middle", {"OF inv", false}, {5}},
      {"not_zero", {"", true}, {0, 1, 2, 4, 10, 11, 12, 20, 45}},
      {"both", {"gold", true}, {2}},
      {"nothing_matches", {"dragon", false}, {}},
  };
  for (const filter_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(item_rows(savegame_, c.filter, ITEM_INDEX_COLUMN, true), c.rows);
  }
}

TEST_F(ItemTableTest, ColumnsSortByValueAndLabelsByNumber) {
  // The first rows of each sort; equal keys stay in item order either way.
  struct sort_case {
    const char* name;
    int column;
    bool ascending;
    std::vector<int> first_rows;
  };
  const sort_case cases[] = {
      {"total_up_negative_first", ITEM_FIRST_FIELD_COLUMN, true, {10, 3, 5, 6}},
      {"total_down_by_value_not_text", ITEM_FIRST_FIELD_COLUMN, false, {2, 11, 12, 4, 45, 0, 1, 3}},
      {"max_down", ITEM_FIRST_FIELD_COLUMN + 1, false, {2, 4, 45, 0, 1, 3}},
      {"label_up_by_number", ITEM_LABEL_COLUMN, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"label_down_by_number", ITEM_LABEL_COLUMN, false, {85, 84, 83}},
  };
  for (const sort_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> rows = item_rows(savegame_, item_filter{}, c.column, c.ascending);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(NUM_ITEMS));
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + static_cast<long>(c.first_rows.size())), c.first_rows);
  }
}

TEST_F(ItemTableTest, NoRowsWithoutAnItemRecord) {
  ASSERT_TRUE(load(opaque_records(3).end()));
  EXPECT_TRUE(item_rows(savegame_, item_filter{}, ITEM_INDEX_COLUMN, true).empty());
}

struct fit_case {
  const char* name;
  bool shown;
  screen_box current;
  window_size wanted, least;
  screen_box room;
  screen_box placed;
};

TEST(WindowFitTest, FormAloneIsFixedAndTheTableFitsTheRoom) {
  const screen_box screen{0, 0, 1024, 768};
  // A work area below a panel at the top.
  const screen_box below_panel{0, 30, 1024, 738};
  const fit_case cases[] = {
      {"hidden_keeps_the_form_size_in_place", false, {100, 80, 900, 700}, {400, 300}, {400, 300}, screen,
       {100, 80, 400, 300}},
      {"shown_as_wanted_where_it_fits", true, {100, 80, 400, 300}, {800, 500}, {300, 200}, screen,
       {100, 80, 800, 500}},
      {"shown_larger_than_the_room", true, {100, 80, 400, 300}, {1500, 900}, {300, 200}, screen,
       {0, 0, 1024, 768}},
      {"shown_moved_back_from_the_right_edge", true, {600, 500, 400, 300}, {800, 500}, {300, 200}, screen,
       {224, 268, 800, 500}},
      {"shown_below_the_panel", true, {100, 0, 400, 300}, {800, 900}, {300, 200}, below_panel,
       {100, 30, 800, 738}},
      {"never_smaller_than_the_least", true, {0, 0, 400, 300}, {800, 500}, {300, 200}, {0, 0, 250, 150},
       {0, 0, 300, 200}},
  };
  for (const fit_case& c : cases) {
    SCOPED_TRACE(c.name);
    const window_fit fit = fit_editor_window(c.shown, c.current, c.wanted, c.least, c.room);
    EXPECT_EQ(fit.resizable, c.shown);
    EXPECT_EQ(fit.placed.left, c.placed.left);
    EXPECT_EQ(fit.placed.top, c.placed.top);
    EXPECT_EQ(fit.placed.width, c.placed.width);
    EXPECT_EQ(fit.placed.height, c.placed.height);
    const window_size minimum = c.shown ? c.least : c.wanted;
    EXPECT_EQ(fit.minimum.width, minimum.width);
    EXPECT_EQ(fit.minimum.height, minimum.height);
  }
}

}  // namespace
