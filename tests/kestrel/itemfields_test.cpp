#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kestrel/itemfields.h"
#include "tests/support/savegame_builder.h"

// Set through the table by name, the values land in the entry's first four
// values in table order, and the two carried values stay 0.
TEST(ItemFields, EachNameReachesItsOwnMemberInEntryOrder) {
  CRGItem item;
  std::int32_t value = 1;
  for (const char* name : {"total", "max", "count", "unknown"}) {
    const item_field* field = find_item_field(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_EQ(field, &item_fields[value - 1]) << name;
    item.*field->member = value++;
  }
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(item.write(stream));
  std::string written(ITEM_ENTRY_SIZE, '\0');
  std::rewind(stream);
  EXPECT_EQ(std::fread(written.data(), 1, written.size(), stream), written.size());
  std::fclose(stream);
  EXPECT_EQ(written, little_endian_32(1) + little_endian_32(2) + little_endian_32(3) +
                         little_endian_32(4) + little_endian_32(0) + little_endian_16(0));
}

TEST(ItemFields, NamesThatAreNotFieldsFindNothing) {
  for (const char* name : {"", "Total", "totals", "tot", "extra_long", "extra_short"})
    EXPECT_EQ(find_item_field(name), nullptr) << '"' << name << '"';
  EXPECT_EQ(find_item_field(nullptr), nullptr);
}
