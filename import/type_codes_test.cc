/*
 * Checks how a recipe's code is picked and which codes are accepted. The first test builds up one
 * object step by step, so its order matters: the user's rows must be in before the lookups, and
 * the forced code comes last because it hides everything else. The others use fresh objects, and
 * the last one sends each code both through force() and through a table line, which must agree.
 */
#include "import/type_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TypeCodes, ForcedThenTheUsersThenBuiltInThenDefault) {
  TypeCodes types;
  // Covers a comment, a blank line, a CRLF line end and an equals sign without blanks around it.
  EXPECT_EQ(types.add_user_table("# mine\r\nsweet things = SW\n\nBread=BRD\n"), 0u);
  EXPECT_EQ(types.add_user_table("no equals sign\n"), 1u);
  EXPECT_EQ(types.code_for({"Sweet Things"}), "SW");
  // The user's "bread" matches as a word and wins over the built-in BR.
  EXPECT_EQ(types.code_for({"Quick bread"}), "BRD");
  EXPECT_EQ(types.code_for({"Winter", "Soups"}), "SP");
  EXPECT_EQ(types.code_for({"Main dish"}), "MC");
  EXPECT_EQ(types.code_for({"Unheard of"}), "MI");
  EXPECT_TRUE(types.force("X"));
  EXPECT_EQ(types.code_for({"Soups"}), "X");
}

// Plurals need rows of their own: the "s" after "snack" is no word boundary, so the singular row
// does not match "snacks".
TEST(TypeCodes, PluralCategoriesHaveTheirCodes) {
  struct Case {
    const char* category;
    const char* code;
  };
  for (const Case& c : {Case{"Snacks", "AP"}, Case{"Stews", "SP"}, Case{"Meats", "MT"},
                        Case{"Candies", "DS"}, Case{"Cocktails", "DR"}, Case{"Dressings", "SC"},
                        Case{"Jams", "PR"}})
    EXPECT_EQ(TypeCodes().code_for({c.category}), c.code) << c.category;
}

// A code is counted in characters, and held as the files will hold it; one
// the files cannot hold in 3 bytes, or with a control character, is none.
TEST(TypeCodes, InTheFilesCharacterSet) {
  struct Case {
    Charset charset;
    const char* code;
    std::optional<std::string> held;
  };
  for (const Case& c : {Case{Charset::kCp437, "\u00C9T\u00C9", "\x90T\x90"},
                        Case{Charset::kLatin1, "\u00C9T\u00C9", "\xC9T\xC9"},
                        Case{Charset::kUtf8, "\u00C9T", "\u00C9T"},
                        Case{Charset::kUtf8, "\u00C9T\u00C9", std::nullopt},
                        Case{Charset::kCp437, "ABCD", std::nullopt},
                        Case{Charset::kCp437, "\u4E2D", std::nullopt},
                        Case{Charset::kCp437, "\u00BDX", "\xABX"},
                        Case{Charset::kCp437, "\u20ACX", std::nullopt},
                        Case{Charset::kCp437, "A\x01", std::nullopt},
                        Case{Charset::kCp437, "A\u0085", std::nullopt},
                        Case{Charset::kCp437, "A B", std::nullopt},
                        Case{Charset::kCp437, "\xFF", std::nullopt},
                        Case{Charset::kCp437, "", std::nullopt}}) {
    TypeCodes forced(c.charset);
    EXPECT_EQ(forced.force(c.code), c.held.has_value()) << c.code;
    // With no categories, a refused code shows as the default.
    EXPECT_EQ(forced.code_for({}), c.held.value_or("MI")) << c.code;
    TypeCodes table(c.charset);
    EXPECT_EQ(table.add_user_table(std::string("pie = ") + c.code), c.held ? 0u : 1u) << c.code;
  }
}

}  // namespace
