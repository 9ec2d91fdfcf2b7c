#include "import/mealmaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Reads a recipe of the given body lines (after its header fields and a
// blank line), up to its end line; its header is line 1.
ReadRecipe read(const Lines& body) {
  MealMasterReader reader("IN.MMF:1", "MMMMM----- Recipe via Meal-Master (tm) v8.05");
  Lines lines = {"      Title: Test", " Categories: Tests", "      Yield: 2", ""};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("MMMMM");
  std::size_t number = 1;
  for (const std::string& line : lines)
    if (reader.feed(++number, line)) break;
  return reader.finish(RecipeEnd::kEndLine);
}

// "amount|text", or "# heading".
Lines ingredients_of(const ImportedRecipe& recipe) {
  Lines shown;
  for (const IngredientLine& line : recipe.ingredients)
    shown.push_back(line.is_heading ? "# " + line.text : line.amount + "|" + line.text);
  return shown;
}

// A two-column line: `left` padded with blanks to `column` characters
// (counted as characters, not bytes), then `right`.
std::string two(std::string left, std::size_t column, const std::string& right) {
  std::size_t characters = 0;
  for (char c : left) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return left.append(column - characters, ' ') + right;
}

// The same, padded to `column` bytes, as some exporters do.
std::string two_by_bytes(std::string left, std::size_t column, const std::string& right) {
  return left.append(column - left.size(), ' ') + right;
}

// Body lines of a recipe, and what one part of it should show.
struct Case {
  const char* what;
  Lines body;
  Lines shown;
};

TEST(MealMaster, HeaderIsALineOfDashesThatNamesMealMasterInAnyCase) {
  struct Line {
    const char* line;
    bool header;
  };
  for (const Line& c : {Line{"MMMMM----- Recipe via Meal-Master (tm) v8.05", true},
                        Line{"  ---------- MEAL-MASTER export\r", true},
                        Line{"\tMMMMM----- Meal-Master", true},
                        Line{"  1-2 c  flour ---------- Meal-Master", false},
                        Line{"----------meal-master", true},
                        Line{"MMMMM-----SAUCE----------------------------", false},
                        Line{"---------- Meal-Maste", false},
                        Line{"Recipe via Meal-Master", false}})
    EXPECT_EQ(is_mealmaster_header(c.line), c.header) << c.line;
}

TEST(MealMaster, IngredientLinesByTheirFieldsShape) {
  const Case cases[] = {
      {"one column, running past column 40",
       {"      1 lb Green beans, trimmed and cut into 1-inch pieces, about 2 cups"},
       {"1 lb|Green beans, trimmed and cut into 1-inch pieces, about 2 cups"}},
      {"unit codes in capitals",
       {"      2 C  Flour", "      1 Lb Butter", "      4 OZ Cheese", "      1 T  Oil", "      1 t  Salt"},
       {"2 cup|Flour", "1 lb|Butter", "4 oz|Cheese", "1 tbsp|Oil", "1 tsp|Salt"}},
      {"ranges and mixed fractions",
       {"1-1 1/2 c  Milk", "  1/2-1 ts Salt", "   3/16 ts Pepper", "    1-2 lg Eggs", "  1 1/2 c  Sugar"},
       {"1-1 1/2 cup|Milk", "1/2-1 tsp|Salt", "3/16 tsp|Pepper", "1-2 large|Eggs", "1 1/2 cup|Sugar"}},
      {"a unit code in either place, and text one blank after a one-letter code",
       {"      1  c Flour", "      2 t Salt", "    1/2 T  Oil"},
       {"1 cup|Flour", "2 tsp|Salt", "1/2 tbsp|Oil"}},
      {"decimals", {"    1.5 c  Milk", "     .5 ts Salt"}, {"1.5 cup|Milk", ".5 tsp|Salt"}},
      {"an unknown unit code kept as written", {"      3 xx Things"}, {"3 xx|Things"}},
      {"no amount, no unit", {"      1 c  Flour", "           Oil; for frying"}, {"1 cup|Flour", "|Oil; for frying"}},
      {"two columns at column 41",
       {two("      1 c  Flour", 40, "      2 tb Sugar"), two("    1/2 c  Butter", 40, "      1 ts Salt"),
        "      3 lg Eggs"},
       {"1 cup|Flour", "1/2 cup|Butter", "3 large|Eggs", "2 tbsp|Sugar", "1 tsp|Salt"}},
      {"two columns further right",
       {two("      1 c  Flour", 46, "      2 TB Sugar"), two("    1/2 c  Butter", 46, "  1 1/2 ts Salt")},
       {"1 cup|Flour", "1/2 cup|Butter", "2 tbsp|Sugar", "1 1/2 tsp|Salt"}},
      {"a continuation in each column",
       {two("      1 c  Butter", 40, "      2 md Onions"), two("           -softened", 40, "           -chopped"),
        two("", 40, "      1 ts Salt")},
       {"1 cup|Butter softened", "2 medium|Onions chopped", "1 tsp|Salt"}},
      {"letters beyond ASCII in the left column",
       {two("      1 c  Cr\u00e8me fra\u00eeche", 40, "      2 ts Sel de Gu\u00e9rande"),
        two("    1/2 c  Cr\u00e8me br\u00fbl\u00e9e", 40, "           -to finish")},
       {"1 cup|Cr\u00e8me fra\u00eeche", "1/2 cup|Cr\u00e8me br\u00fbl\u00e9e", "2 tsp|Sel de Gu\u00e9rande to finish"}},
      {"two columns padded by UTF-8 bytes rather than characters",
       {two_by_bytes("      2 c  Cr\u00e8me fra\u00eeche", 40, "      1 ts Vanilla"),
        two_by_bytes("      1 c  Cr\u00e8me br\u00fbl\u00e9e", 40, "      2 tb Sugar"),
        two_by_bytes("      1 c  Milk", 40, "      1 pn Salt")},
       {"2 cup|Cr\u00e8me fra\u00eeche", "1 cup|Cr\u00e8me br\u00fbl\u00e9e", "1 cup|Milk", "1 tsp|Vanilla",
        "2 tbsp|Sugar", "1 pinch|Salt"}},
      {"group headings in the list, closing each two-column block",
       {two("      1 c  Flour", 40, "      1 ts Salt"), "MMMMM-----FOR THE SAUCE-----", "      2 c  Milk",
        "", "-----TOPPING-----", two("      1 c  Nuts", 40, "      2 tb Honey")},
       {"1 cup|Flour", "1 tsp|Salt", "# FOR THE SAUCE", "2 cup|Milk", "# TOPPING", "1 cup|Nuts", "2 tbsp|Honey"}},
      {"a continuation first in a group goes on with nothing above it",
       {two("      1 c  Flour", 40, "      1 ts Salt"), "MMMMM----------------", "           -sifted",
        "-----SAUCE-----", "           -to taste"},
       {"1 cup|Flour", "1 tsp|Salt", "|-sifted", "# SAUCE", "|-to taste"}},
      {"blank lines within the list", {"      1 c  Flour", "", "      2 c  Milk"}, {"1 cup|Flour", "2 cup|Milk"}},
  };
  for (const Case& c : cases) {
    ReadRecipe recipe = read(c.body);
    EXPECT_EQ(ingredients_of(recipe.recipe), c.shown) << c.what;
    EXPECT_TRUE(recipe.recipe.method.empty()) << c.what;
    EXPECT_TRUE(recipe.recipe.warnings.empty()) << c.what;
  }
}

TEST(MealMaster, AnOddLineInTheListIsKeptAsAnIngredientWithAWarning) {
  ReadRecipe recipe = read({"      1 c  Flour", "Salt and pepper to taste", "      2 c  Milk", "", "  Mix."});
  EXPECT_EQ(ingredients_of(recipe.recipe), (Lines{"1 cup|Flour", "|Salt and pepper to taste", "2 cup|Milk"}));
  ASSERT_EQ(recipe.recipe.warnings.size(), 1u);
  EXPECT_EQ(recipe.recipe.warnings[0].line, 7u);
  ASSERT_EQ(recipe.recipe.method.size(), 1u);
  EXPECT_EQ(recipe.recipe.method[0].text, "Mix.");
}

TEST(MealMaster, ASecondFieldTooFarLeftForARightColumnIsKeptWithAWarning) {
  ReadRecipe recipe = read({"      2 c  Flour          1 ts Salt", "      1 c  Milk"});
  EXPECT_EQ(ingredients_of(recipe.recipe), (Lines{"2 cup|Flour 1 ts Salt", "1 cup|Milk"}));
  ASSERT_EQ(recipe.recipe.warnings.size(), 1u);
  EXPECT_EQ(recipe.recipe.warnings[0].line, 6u);
}

// "H:heading" or "P:paragraph" for each part of the method.
Lines method_of(const ImportedRecipe& recipe) {
  Lines shown;
  for (const MethodLine& line : recipe.method) shown.push_back((line.is_heading ? "H:" : "P:") + line.text);
  return shown;
}

TEST(MealMaster, DirectionsInParagraphsStepsAndHeadings) {
  const Case cases[] = {
      {"paragraphs apart by blank lines, lines within one joined",
       {"      1 c  Flour", "", "  Sift the flour", "  twice.", "", "  Bake it."},
       {"P:Sift the flour twice.", "P:Bake it."}},
      {"numbered steps kept apart",
       {"      1 c  Flour", "", "  1. Sift the flour", "  twice.", "  2. Bake it.", "  10) Eat it."},
       {"P:1. Sift the flour twice.", "P:2. Bake it.", "P:10) Eat it."}},
      {"a heading within the directions", {"      1 c  Flour", "", "  Mix.", "-----ICING-----", "  Spread."},
       {"P:Mix.", "H:ICING", "P:Spread."}},
  };
  for (const Case& c : cases) {
    ReadRecipe recipe = read(c.body);
    EXPECT_EQ(method_of(recipe.recipe), c.shown) << c.what;
    EXPECT_EQ(ingredients_of(recipe.recipe), Lines{"1 cup|Flour"}) << c.what;
    EXPECT_TRUE(recipe.recipe.warnings.empty()) << c.what;
  }
}

// It ends the list, and so stands before the method's own heading.
TEST(MealMaster, AHeadingThatOpensTheDirections) {
  const Case cases[] = {
      {"after a blank line", {"      1 c  Flour", "", "-----SAUCE-----", "  Bake it."}, {"# SAUCE"}},
      {"with no blank line before", {"      1 c  Flour", "MMMMM-----TO FINISH-----", "  Bake it."},
       {"# TO FINISH"}},
  };
  for (const Case& c : cases) {
    ReadRecipe recipe = read(c.body);
    EXPECT_EQ(method_of(recipe.recipe), Lines{"P:Bake it."}) << c.what;
    EXPECT_EQ(ingredients_of(recipe.recipe), (Lines{"1 cup|Flour", c.shown[0]})) << c.what;
    EXPECT_TRUE(recipe.recipe.warnings.empty()) << c.what;
  }
}

// Ingredients and method of one case, as one list of lines.
Lines ingredients_and_method_of(const ImportedRecipe& recipe) {
  Lines shown = ingredients_of(recipe);
  const Lines method = method_of(recipe);
  shown.insert(shown.end(), method.begin(), method.end());
  return shown;
}

TEST(MealMaster, IngredientsAfterTheDirectionsGoOnWithTheList) {
  const Case cases[] = {
      {"a group under its heading",
       {"      2 c  Flour", "", "  Make the crust.", "", "MMMMM-----FILLING-----", "      6 c  Apples, sliced",
        "    3/4 c  Sugar", "", "  Fill and bake."},
       {"2 cup|Flour", "# FILLING", "6 cup|Apples, sliced", "3/4 cup|Sugar", "P:Make the crust.",
        "P:Fill and bake."}},
      {"a two-column group",
       {"      2 c  Flour", "", "  Make the crust.", "-----FILLING-----",
        two("      6 c  Apples, sliced", 40, "      1 ts Cinnamon"), "", "  Fill and bake."},
       {"2 cup|Flour", "# FILLING", "6 cup|Apples, sliced", "1 tsp|Cinnamon", "P:Make the crust.",
        "P:Fill and bake."}},
      {"a group with no heading, after a blank line",
       {"      2 c  Flour", "", "  Make the crust.", "", "      1 c  Cream", "", "  Whip it."},
       {"2 cup|Flour", "1 cup|Cream", "P:Make the crust.", "P:Whip it."}},
      {"a direction that starts with a number, within a paragraph",
       {"      2 c  Flour", "", "  Simmer.", "      2 c  stock are enough.", "", "  2 cups of the stock are enough."},
       {"2 cup|Flour", "P:Simmer. 2 c stock are enough.", "P:2 cups of the stock are enough."}},
  };
  for (const Case& c : cases) {
    ReadRecipe recipe = read(c.body);
    EXPECT_EQ(ingredients_and_method_of(recipe.recipe), c.shown) << c.what;
    EXPECT_TRUE(recipe.recipe.warnings.empty()) << c.what;
  }
}

TEST(MealMaster, NotesAfterATildeLine) {
  ReadRecipe recipe = read({"      1 c  Flour", "", "  Bake it.", "  ~-----------------------------------",
                            "  From my aunt.", "", "  Keeps a week."});
  EXPECT_EQ(method_of(recipe.recipe), Lines{"P:Bake it."});
  ASSERT_EQ(recipe.recipe.extras.size(), 1u);
  EXPECT_EQ(recipe.recipe.extras[0].heading, "Notes");
  EXPECT_EQ(recipe.recipe.extras[0].paragraphs, (Lines{"From my aunt.", "Keeps a week."}));
}

TEST(MealMaster, ARecipeWithNoEndLine) {
  MealMasterReader reader("IN.MMF:1", "---------- Recipe via Meal-Master (tm) v8.01");
  for (const char* line : {"      Title: Soup", "   Servings: 4", "", "      1 l  Stock"}) reader.feed(2, line);
  ReadRecipe recipe = reader.finish(RecipeEnd::kNextRecipe);
  EXPECT_EQ(recipe.refused, "");
  ASSERT_EQ(recipe.recipe.warnings.size(), 1u);
  EXPECT_EQ(recipe.recipe.warnings[0].what, "the recipe has no end line; it ends where the next begins");

  MealMasterReader empty("IN.MMF:1", "---------- Recipe via Meal-Master (tm) v8.01");
  empty.feed(2, "      Title: Soup");
  EXPECT_EQ(empty.finish(RecipeEnd::kEndOfInput).refused, "the recipe has no end and no body");
}

}  // namespace
