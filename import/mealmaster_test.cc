/*
 * Feeds recipes line by line into a MealMasterReader and compares what finish() returns with the
 * text expected of it. Most tests build a body from literal lines, with two() and two_by_bytes()
 * laying out two-column rows, and pass it through read(), which wraps it in fixed header fields
 * and an end line. The result is flattened into plain strings by ingredients_of() and method_of(),
 * so that a whole list is compared at once and its order counts. Tests of where a recipe ends
 * drive the reader through feed_all() or by hand, since there the line that stops it is what is
 * tested.
 */
#include "import/mealmaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Reads a recipe of the given body lines (after its header fields and a
// blank line), up to its end line; its header is line 1.
ReadRecipe read(const Lines& body) {
  // The header is of the MMMMM form, and so the end line has to be "MMMMM": a body may hold a line
  // such as "-----SAUCE-----" without ending the recipe.
  MealMasterReader reader("IN.MMF:1", "MMMMM----- Recipe via Meal-Master (tm) v8.05");
  // These four lines are numbers 2 to 5, which makes the first body line number 6. Warnings are
  // checked against that count, so a line added here shifts each expected line number.
  Lines lines = {"      Title: Test", " Categories: Tests", "      Yield: 2", ""};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("MMMMM");
  // Raised before each feed, so the first line after the header is given as 2.
  std::size_t number = 1;
  for (const std::string& line : lines)
    if (reader.feed(++number, line)) break;
  return reader.finish(RecipeEnd::kEndLine);
}

// "amount|text", or "# heading".
Lines ingredients_of(const ImportedRecipe& recipe) {
  // The bar is written even where the amount is empty: "|Oil; for frying" has no amount, and can't
  // be mistaken for an amount left within the text. A heading shows its text alone.
  Lines shown;
  for (const IngredientLine& line : recipe.ingredients)
    shown.push_back(line.is_heading ? "# " + line.text : line.amount + "|" + line.text);
  return shown;
}

// A two-column line: `left` padded with blanks to `column` characters
// (counted as characters, not bytes), then `right`.
std::string two(std::string left, std::size_t column, const std::string& right) {
  std::size_t characters = 0;
  // A UTF-8 continuation byte has 10 as its top bits and isn't counted, so a letter of two bytes
  // counts once. "      1 c  Crème fraîche" is 26 bytes but 24 characters, and gets 16 blanks for
  // column 40.
  for (char c : left) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  // `left` must not be longer than `column`: the difference is unsigned and would wrap to a huge
  // count. Exactly as long is fine, and adds no blank; "      2 ea Thin carrots, sliced diagonal"
  // is 40 characters, so the right field follows it at once.
  return left.append(column - characters, ' ') + right;
}

// The same, padded to `column` bytes, as some exporters do.
std::string two_by_bytes(std::string left, std::size_t column, const std::string& right) {
  // Each letter beyond ASCII costs a blank here. The rows with "Crème fraîche", "Crème brûlée" and
  // "Milk" all have their right field at byte 40, but at characters 38, 37 and 40, so only a count
  // in bytes lines them up.
  return left.append(column - left.size(), ' ') + right;
}

// Body lines of a recipe, and what one part of it should show.
struct Case {
  // Printed when a check fails, as all cases of a test share the same assertions.
  const char* what;
  Lines body;
  // In the form of the helper the test compares with: "amount|text" and "# heading" for
  // ingredients, "P:" and "H:" for the method.
  Lines shown;
};

// The dashes must come first, after blanks, a tab or MMMMM at most; an ingredient with dashes
// later in its line is no header. Five bare dashes and the name aren't enough, as
// "-----Meal-Master tips-----" could be a group heading, but they are with the whole bracketed
// export phrase.
TEST(MealMaster, HeaderIsALineOfDashesThatNamesMealMasterInAnyCase) {
  struct Line {
    const char* line;
    bool header;
  };
  // The line itself is printed on failure. One of them keeps the "\r" of a CRLF line end, which
  // must not matter.
  for (const Line& c : {Line{"MMMMM----- Recipe via Meal-Master (tm) v8.05", true},
                        Line{"  ---------- MEAL-MASTER export\r", true},
                        Line{"\tMMMMM----- Meal-Master", true},
                        Line{"  1-2 c  flour ---------- Meal-Master", false},
                        Line{"----------meal-master", true},
                        Line{"MMMMM-----SAUCE----------------------------", false},
                        Line{"---------- Meal-Maste", false},
                        Line{"Recipe via Meal-Master", false},
                        // Other programs' exports of the format.
                        Line{"----- Exported by Krecipes v2.0 [Meal-Master Export Format] -----", true},
                        Line{"----- Now You're Cooking! v5.31 [Meal-Master Export Format]", true},
                        Line{"-----Meal-Master tips-----", false},
                        Line{"----- [Meal-Master Export", false}})
    EXPECT_EQ(is_mealmaster_header(c.line), c.header) << c.line;
}

// A two-column block is read down its left column and then down its right one. Rows of Flour and
// Sugar, Butter and Salt, then Eggs alone give Flour, Butter, Eggs, Sugar, Salt. A group heading
// closes the block, so the right column of one group comes before the heading of the next.
TEST(MealMaster, IngredientLinesByTheirFieldsShape) {
  // Units are expected as mealmaster_unit() spells them. It tries the exact code before it ignores
  // case, which keeps "T" (tbsp) apart from "t" (tsp) while "C" and "OZ" still match. A
  // continuation loses its dash when it is joined to the ingredient before it in reading order, so
  // one at the top of the right column joins the last of the left: "Eggs softened". With none
  // before it in its group, it stands alone and keeps the dash.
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
      // The right column stands where the block's right fields do.
      {"a right field with a unit and no amount",
       {two("    1/3    Garlic clove", 40, "      1 ts Salt"), two("      1    Onion", 40, "        pn Cinnamon, ground")},
       {"1/3|Garlic clove", "1|Onion", "1 tsp|Salt", "pinch|Cinnamon, ground"}},
      {"text alone in the right column, above its first amount",
       {two("      1 lb Beef", 40, "           Thin strips"), two("      2 tb Soy sauce", 40, "      1 ts Ginger")},
       {"1 lb|Beef", "2 tbsp|Soy sauce", "|Thin strips", "1 tsp|Ginger"}},
      {"a left text that runs up to the right field",
       {two("      2 ea Thin carrots, sliced diagonal", 40, "      1 ts Sesame oil"),
        two("      1 c  Rice", 40, "      2 tb Soy sauce")},
       {"2 each|Thin carrots, sliced diagonal", "1 cup|Rice", "1 tsp|Sesame oil", "2 tbsp|Soy sauce"}},
      {"a continuation at the top of the right column goes on with the left column's last",
       {two("      1 c  Butter", 40, "           -softened"), two("      2 c  Sugar", 40, "      1 ts Vanilla"),
        "      3    Eggs"},
       {"1 cup|Butter", "2 cup|Sugar", "3|Eggs softened", "1 tsp|Vanilla"}},
      {"headings ending in a colon, in one column and in either of two",
       {"           Sponge roll:", "      3 lg Eggs", two("           Frosting:", 40, "           Filling:"),
        two("      1 c  Cream", 40, "      1 c  Jam")},
       {"# Sponge roll", "3 large|Eggs", "# Frosting", "1 cup|Cream", "# Filling", "1 cup|Jam"}},
  };
  for (const Case& c : cases) {
    ReadRecipe recipe = read(c.body);
    EXPECT_EQ(ingredients_of(recipe.recipe), c.shown) << c.what;
    // No line of the list may slip into the directions.
    EXPECT_TRUE(recipe.recipe.method.empty()) << c.what;
    // These layouts are all regular ones, so none may be reported as doubtful.
    EXPECT_TRUE(recipe.recipe.warnings.empty()) << c.what;
  }
}

// The odd line doesn't close the list: the milk after it is still an ingredient, and the method
// starts only after the blank line.
TEST(MealMaster, AnOddLineInTheListIsKeptAsAnIngredientWithAWarning) {
  ReadRecipe recipe = read({"      1 c  Flour", "Salt and pepper to taste", "      2 c  Milk", "", "  Mix."});
  // The parentheses keep the commas within the braces from splitting the macro's arguments.
  EXPECT_EQ(ingredients_of(recipe.recipe), (Lines{"1 cup|Flour", "|Salt and pepper to taste", "2 cup|Milk"}));
  // ASSERT rather than EXPECT: the test must stop here if there is no warning to index below.
  ASSERT_EQ(recipe.recipe.warnings.size(), 1u);
  // The second body line: one header line, four fixed lines, then two of the body.
  EXPECT_EQ(recipe.recipe.warnings[0].line, 7u);
  ASSERT_EQ(recipe.recipe.method.size(), 1u);
  EXPECT_EQ(recipe.recipe.method[0].text, "Mix.");
}

// The second amount stands after 26 characters, well short of where a right column starts. The
// line stays one ingredient, its run of ten blanks shrunk to one.
TEST(MealMaster, ASecondFieldTooFarLeftForARightColumnIsKeptWithAWarning) {
  ReadRecipe recipe = read({"      2 c  Flour          1 ts Salt", "      1 c  Milk"});
  EXPECT_EQ(ingredients_of(recipe.recipe), (Lines{"2 cup|Flour 1 ts Salt", "1 cup|Milk"}));
  ASSERT_EQ(recipe.recipe.warnings.size(), 1u);
  EXPECT_EQ(recipe.recipe.warnings[0].line, 6u);
}

// With no other line of its block to tell where a right column stands, a
// field that the left text runs up to is not taken for one, but told.
TEST(MealMaster, AFieldTheLeftTextRunsUpToIsToldWhereNoColumnStands) {
  // The same row is split in the two-column cases above, where a second row, "1 c  Rice" with a
  // wide gap before its right field, shows where the column stands. Here the row is alone.
  ReadRecipe recipe = read({two("      2 ea Thin carrots, sliced diagonal", 40, "      1 ts Sesame oil")});
  EXPECT_EQ(ingredients_of(recipe.recipe), Lines{"2 each|Thin carrots, sliced diagonal 1 ts Sesame oil"});
  ASSERT_EQ(recipe.recipe.warnings.size(), 1u);
  EXPECT_EQ(recipe.recipe.warnings[0].line, 6u);
  EXPECT_EQ(recipe.recipe.warnings[0].what, "the line may hold a second ingredient where its text ends: kept as one");
}

// "H:heading" or "P:paragraph" for each part of the method.
Lines method_of(const ImportedRecipe& recipe) {
  Lines shown;
  for (const MethodLine& line : recipe.method) shown.push_back((line.is_heading ? "H:" : "P:") + line.text);
  return shown;
}

// A blank line or a step number starts a new paragraph, and other lines are joined to the one
// before with a blank. "1." and "10)" both count as step numbers, and stay in the text.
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
    // The steps begin with numbers as ingredients do, so this checks that none of them was added
    // to the list.
    EXPECT_EQ(ingredients_of(recipe.recipe), Lines{"1 cup|Flour"}) << c.what;
    EXPECT_TRUE(recipe.recipe.warnings.empty()) << c.what;
  }
}

// It ends the list, and so stands before the method's own heading.
TEST(MealMaster, AHeadingThatOpensTheDirections) {
  // Each case has just one expected line, the heading, which is checked as the list's last entry.
  const Case cases[] = {
      {"after a blank line", {"      1 c  Flour", "", "-----SAUCE-----", "  Bake it."}, {"# SAUCE"}},
      {"with no blank line before", {"      1 c  Flour", "MMMMM-----TO FINISH-----", "  Bake it."},
       {"# TO FINISH"}},
  };
  for (const Case& c : cases) {
    ReadRecipe recipe = read(c.body);
    // The heading must not show up a second time here as "H:".
    EXPECT_EQ(method_of(recipe.recipe), Lines{"P:Bake it."}) << c.what;
    EXPECT_EQ(ingredients_of(recipe.recipe), (Lines{"1 cup|Flour", c.shown[0]})) << c.what;
    EXPECT_TRUE(recipe.recipe.warnings.empty()) << c.what;
  }
}

// Ingredients and method of one case, as one list of lines.
Lines ingredients_and_method_of(const ImportedRecipe& recipe) {
  // Ingredients come first whatever their place in the file, so the expected lists have "P:Make
  // the crust." after the apples that were written below it.
  Lines shown = ingredients_of(recipe);
  const Lines method = method_of(recipe);
  shown.insert(shown.end(), method.begin(), method.end());
  return shown;
}

// The list is taken up again only after a heading or a blank line. "2 c  stock are enough."
// directly under "Simmer." has the shape of an ingredient but belongs to the paragraph, and "2
// cups of the stock" follows a blank line but lacks the shape.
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

// Real files hold a footnote of the ingredients above the line as often as
// the method, so the line moves nothing: it parts two paragraphs.
TEST(MealMaster, ATildeLinePartsTwoParagraphsWhereTheyStand) {
  const Case cases[] = {
      {"a footnote above, the method below",
       {"      1 c  Cheese *", "", "  * or curd cheese", "  ~-----------------------------------",
        "  Beat the cheese.", "", "  Chill."},
       {"P:* or curd cheese", "P:Beat the cheese.", "P:Chill."}},
      {"in the middle of a paragraph, and with a heading in it",
       {"      1 c  Cheese", "", "  Beat the", "  ~-------------", "  cheese.", "  ~-----SERVING-----", "  Cold."},
       {"P:Beat the", "P:cheese.", "H:SERVING", "P:Cold."}},
  };
  for (const Case& c : cases) {
    ReadRecipe recipe = read(c.body);
    EXPECT_EQ(method_of(recipe.recipe), c.shown) << c.what;
    // Nothing above the line may be set aside as a note either.
    EXPECT_TRUE(recipe.recipe.extras.empty()) << c.what;
    EXPECT_TRUE(recipe.recipe.warnings.empty()) << c.what;
  }
}

// The lines of a recipe fed one by one after its header, up to the line
// that ends it: what the reader made of them, and how many it took.
struct Fed {
  ReadRecipe recipe;
  // Counts the ending line too, but not the header.
  std::size_t taken = 0;
};

Fed feed_all(const char* header, const Lines& lines) {
  MealMasterReader reader("IN.MMF:1", header);
  Fed fed;
  bool ended = false;
  for (const std::string& line : lines) {
    ++fed.taken;
    if ((ended = reader.feed(fed.taken + 1, line))) break;
  }
  // Unlike read(), this tells the reader whether an end line was really met.
  fed.recipe = reader.finish(ended ? RecipeEnd::kEndLine : RecipeEnd::kEndOfInput);
  return fed;
}

// An end line is what the writers of the format write, from the first
// column; a line of dashes further in is the directions' own.
TEST(MealMaster, EndLinesFromTheFirstColumn) {
  constexpr const char* kDashed = "---------- Recipe via Meal-Master (tm) v8.01";
  constexpr const char* kExtracted = "------------- Recipe Extracted from Meal-Master (tm) Database --------------";
  constexpr const char* kMs = "MMMMM----- Recipe via Meal-Master (tm) v8.05";
  const std::string footer(77, '-');
  struct End {
    const char* what;
    std::string header;
    std::string end;
    bool ends;
  };
  const End cases[] = {
      {"MMMMM", kMs, "MMMMM", true},
      {"MMMMM and blanks", kMs, "MMMMM   ", true},
      {"MMMMM indented", kMs, "  MMMMM", false},
      {"MMMMM indented as its header is", std::string("  ") + kMs, "  MMMMM", true},
      {"five dashes", kDashed, "-----", true},
      {"the Extracted form's footer", kExtracted, footer, true},
      {"forty-five dashes and blanks", kExtracted, std::string(45, '-') + "  ", true},
      {"indented dashes", kDashed, "  -----", false},
      {"four dashes", kDashed, "----", false},
      {"dashes in the MMMMM form", kMs, "-----", false},
  };
  for (const End& c : cases) {
    // The line under test is the seventh fed and "Serve hot." the eighth, so `taken` is 7 if it
    // ended the recipe and 8 if not.
    const Fed fed = feed_all(c.header.c_str(), {"      Title: Soup", " Categories: Soups", "", "      1 l  Stock", "",
                                        "  NOTE:", c.end, "  Serve hot."});
    EXPECT_EQ(fed.taken, c.ends ? 7u : 8u) << c.what;
    const Lines method = method_of(fed.recipe.recipe);
    // Only the start is compared, since a line that ends nothing may be joined to the note's
    // paragraph.
    EXPECT_TRUE(method.front().starts_with("P:NOTE:")) << c.what;
    EXPECT_EQ(method.back().ends_with("Serve hot."), !c.ends) << c.what;
  }
}

// What the recipe holds decides: with an ingredient it is kept with a warning, and with a title
// alone it is refused.
TEST(MealMaster, ARecipeWithNoEndLine) {
  MealMasterReader reader("IN.MMF:1", "---------- Recipe via Meal-Master (tm) v8.01");
  // Each line is given number 2, which does no harm as only the warning's text is checked.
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
