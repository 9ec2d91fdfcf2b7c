#include "import/utf8_repair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Valid UTF-8 stays as it is; each other byte is read alone in the
// fallback, noted with its line, and told to a recipe one line a warning.
TEST(Utf8Repair, EachStrayByteReadAloneAndToldByLine) {
  std::vector<Repair> repairs;
  EXPECT_EQ(repaired_utf8("caf\xE9 \xC3\xA9\n\nx\x93y\x94\n\xC3", Charset::kCp1252, repairs),
            "caf\xC3\xA9 \xC3\xA9\n\nx\xE2\x80\x9Cy\xE2\x80\x9D\n\xC3\x83");
  ASSERT_EQ(repairs.size(), 4u);
  EXPECT_EQ(repairs[0].line, 1u);
  EXPECT_EQ(repairs[1].line, 3u);
  EXPECT_EQ(repairs[3].line, 4u);

  EXPECT_EQ(repairs_in(2, 3, repairs).size(), 2u);
  EXPECT_TRUE(repairs_in(2, 2, repairs).empty());

  ImportedRecipe recipe;
  for (const Repair& repair : repairs_in(1, 3, repairs)) tell_repair(repair, Charset::kCp1252, recipe);
  ASSERT_EQ(recipe.warnings.size(), 2u);
  EXPECT_EQ(recipe.warnings[0].what, "not UTF-8, read as Windows-1252: byte 0xE9 as \"\xC3\xA9\"");
  EXPECT_EQ(recipe.warnings[1].line, 3u);
  EXPECT_EQ(recipe.warnings[1].what,
            "not UTF-8, read as Windows-1252: byte 0x93 as \"\xE2\x80\x9C\", byte 0x94 as \"\xE2\x80\x9D\"");
}

// A stray byte belongs to the recipes whose values hold its character.
TEST(Utf8Repair, RepairsHeldByAValue) {
  std::vector<Repair> repairs;
  repaired_utf8("\xE9\n\xFC", Charset::kLatin1, repairs);
  const Json value = Json::parse("{\"name\":\"caf\xC3\xA9\",\"n\":[1]}");
  EXPECT_EQ(repairs_held(value, repairs), (std::vector<bool>{true, false}));
}

}  // namespace
