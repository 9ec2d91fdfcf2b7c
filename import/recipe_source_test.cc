/*
 * Turns small imported recipes into source with make_recipe_source and checks the text and the
 * fault it returns. Type codes and re-flow, which that function relies on, are also tested
 * directly. Each test builds its own input, so the order of the tests does not matter.
 */
#include "import/recipe_source.h"

#include <gtest/gtest.h>

namespace {

// The title is needed: without one the maker stops with a fault before it writes anything.
ImportedRecipe recipe_with(std::vector<MethodLine> method) {
  ImportedRecipe recipe;
  recipe.title = "Pie";
  recipe.categories = {"Dessert"};
  recipe.method = std::move(method);
  return recipe;
}

// Text from outside never turns into markup: every case makes a source that
// trevano translates with no finding (the maker checks it), and the body
// line shows what the text said.
TEST(ImportedSource, TextNeverTurnsIntoMarkup) {
  // The tab becomes a blank; the bell is left out with a warning, which is not a fault.
  for (const char* text : {".5 cup cream", "...and serve", ".TYPE x", ".TITLE y", ".SHORTDESC z",
                           "a \\IT{b} c", "{IG} d", "{TAB} and {END}", "back\\slash {braces}",
                           "tab\there", "bell\x07"}) {
    MadeSource made = make_recipe_source(recipe_with({{false, text}}), TypeCodes(), {});
    EXPECT_EQ(made.fault, "") << text << "\n" << made.source;
  }
}

TEST(ImportedSource, HeaderFromTitleCategoriesAndDescription) {
  ImportedRecipe recipe = recipe_with({});
  recipe.title = "Apple {pie} of mine";
  recipe.description =
      "A very long description that goes on and on past the sixty characters allowed. More.";
  MadeSource made = make_recipe_source(recipe, TypeCodes(), {});
  EXPECT_EQ(made.fault, "");
  EXPECT_EQ(made.source.substr(0, made.source.find(".SHORTDESC")),
            ".TYPE\r\nDS\r\n.TITLE\r\nAPPLE-(PIE)-OF-MINE\r\n");
  // "past the" ends at column 52; "sixty" would reach 58, past the 57 that "..." leaves of 60.
  EXPECT_NE(made.source.find(".SHORTDESC\r\nA very long description that goes on and on past the...\r\n"),
            std::string::npos)
      << made.source;
  // A shortened description is repeated whole in the body, where the 76-column break falls just
  // before "allowed."
  EXPECT_NE(made.source.find("allowed. More."), std::string::npos) << made.source;
}

TEST(ImportedSource, TypeCodesForcedThenTheUsersThenBuiltInThenDefault) {
  TypeCodes types;
  EXPECT_EQ(types.add_user_table("# mine\r\nsweet things = SW\n\nBread=BRD\n"), 0u);
  // The result is the number of the first bad line, 0 for none; rows added earlier stay.
  EXPECT_EQ(types.add_user_table("no equals sign\n"), 1u);
  EXPECT_EQ(types.code_for({"Sweet Things"}), "SW");
  // The user's "bread" matches as a word, ahead of the built-in BR.
  EXPECT_EQ(types.code_for({"Quick bread"}), "BRD");
  EXPECT_EQ(types.code_for({"Winter", "Soups"}), "SP");
  EXPECT_EQ(types.code_for({"Main dish"}), "MC");
  EXPECT_EQ(types.code_for({"Unheard of"}), "MI");
  types.force("X");
  EXPECT_EQ(types.code_for({"Soups"}), "X");
}

TEST(ImportedSource, ReflowBreaksAtWordsAndNeverSplitsOne) {
  EXPECT_EQ(reflow("aa bb cc", 5), (std::vector<std::string>{"aa bb", "cc"}));
  EXPECT_EQ(reflow("a " + std::string(10, 'w') + " b", 5),
            (std::vector<std::string>{"a", std::string(10, 'w'), "b"}));
  EXPECT_EQ(reflow("1. one two three", 9, "   "),
            (std::vector<std::string>{"1. one", "   two", "   three"}));
  // Four columns but seven bytes: counted in bytes, the line would break.
  EXPECT_EQ(reflow("\xC3\xA9\xC3\xA9 \xC3\xA9", 4, "", true),
            (std::vector<std::string>{"\xC3\xA9\xC3\xA9 \xC3\xA9"}));
}

}  // namespace
