#include "framework/document/document_string.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentString, SevenFieldsByLineBreaks) {
  fw::document_string fields =
      fw::split_document_string("Kestrel\n\nsavegame.sav\nsavegame.sav\n.sav\nKestrel.Document\nRedguard Savegame");
  EXPECT_EQ(fields.window_title, "Kestrel");
  EXPECT_EQ(fields.document_name, "");
  EXPECT_EQ(fields.new_file_name, "savegame.sav");
  EXPECT_EQ(fields.filter_name, "savegame.sav");
  EXPECT_EQ(fields.filter_extension, ".sav");
  EXPECT_EQ(fields.file_type_id, "Kestrel.Document");
  EXPECT_EQ(fields.file_type_name, "Redguard Savegame");
}

TEST(DocumentString, MissingFieldsAreEmptyAndExtraOnesIgnored) {
  fw::document_string short_text = fw::split_document_string("Title\n\nnew.sav");
  EXPECT_EQ(short_text.new_file_name, "new.sav");
  EXPECT_EQ(short_text.file_type_name, "");
  // Eight pieces for seven fields: "g" is the seventh and fills file_type_name, and "h" has no
  // field left.
  fw::document_string long_text = fw::split_document_string("a\nb\nc\nd\ne\nf\ng\nh");
  EXPECT_EQ(long_text.file_type_name, "g");
}

}  // namespace
