/*
 * Feeds MasterCook's text export, held as lists of lines, through the reader and checks the recipe
 * that comes out: its fields, ingredient rows, method, extra parts and warnings. Most tests go
 * through `read`, which supplies the header line and numbers the rest, so the line a warning names
 * depends on an entry's place in its list. Where a test is about what follows the ingredients,
 * `with_table` puts a full block of fields and a table in front, and the values in that block show
 * up in the results.
 */
#include "import/mastercook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The dashes of the second line set the columns, here starting at characters 0, 10 and 24, so the
// spacing of every row counts. The blank line at the end closes the table.
const Lines kTable = {"  Amount  Measure       Ingredient -- Preparation Method",
                      "--------  ------------  --------------------------------",
                      "       1  cup           rice",
                      ""};

// Reads the recipe of `lines` (after its header line) to the end of input.
ReadRecipe read(const Lines& lines) {
  MasterCookReader reader("IN.MXP:1", "* Exported from MasterCook *");
  std::size_t number = 1;
  for (const std::string& line : lines) reader.feed(++number, line);
  return reader.finish(RecipeEnd::kEndOfInput);
}

Lines with_table(Lines after) {
  // These values fill the source, yield and preparation time before `after` is read; tests that
  // give a second yield or source count on that.
  Lines lines = {"", "Rice", "", "Recipe By     : A. Cook", "Serving Size  : 4     Preparation Time :0:20", ""};
  lines.insert(lines.end(), kTable.begin(), kTable.end());
  lines.insert(lines.end(), after.begin(), after.end());
  return lines;
}

TEST(MasterCook, HeaderIsAStarredLineThatNamesMasterCook) {
  // Blanks around the stars and words after the name are allowed. Text before the first star, no
  // closing star, or a control byte after it each make the line no header.
  const std::pair<const char*, bool> cases[] = {
      {"*  Exported from  MasterCook  *", true},
      {"\t* Exported from MasterCook Mac *  ", true},
      {"*Exported from MasterCook*", true},
      {"  1  cup  rice * Exported from MasterCook *", false},
      {"* Exported from MasterCook", false},
      {"* Exported from MasterCook *\x01", false},
      {"* Exported from Meal-Master *", false}};
  for (const auto& [line, header] : cases) EXPECT_EQ(is_mastercook_header(line), header) << line;
}

// A time field of digits and colons is read as hours and minutes only
// where it is one: anything else is kept as written.
TEST(MasterCook, PreparationTimes) {
  // clock_time splits at the first colon. "0::5" leaves ":5", short enough for minutes and turned
  // away only for its colon; "1:2:3" leaves "2:3", which is too long; ":5" has no hours.
  const std::pair<const char*, const char*> cases[] = {
      {"0:20", "20 min"}, {"1:30", "1 h 30 min"}, {"0::5", "0::5"}, {"1:2:3", "1:2:3"}, {":5", ":5"}};
  for (const auto& [written, read_as] : cases) {
    ReadRecipe recipe = read({"", "Rice", "", std::string("Serving Size  : 4     Preparation Time :") + written});
    EXPECT_EQ(recipe.recipe.prep_time, read_as) << written;
  }
}

// Each row's columns trimmed and squeezed; "***...***" alone in a row is
// a heading, and " -- " before a preparation becomes a comma.
TEST(MasterCook, IngredientTableRowsByTheRulersColumns) {
  const Lines rows = {"       1  cup           rice",
                      "   1 1/2  cups          flour  sifted --  or  not",
                      "          large         eggs",
                      "       2                onions",
                      "                        ***FOR  THE  SAUCE***",
                      "                        salt -- to taste",
                      "                        ******"};
  // Only the heading and the ruler are taken from kTable, so that its rice row does not mix with
  // `rows`.
  Lines lines = {"", "Rice", "", kTable[0], kTable[1]};
  lines.insert(lines.end(), rows.begin(), rows.end());
  Lines shown;
  // The loop binds to a member of the temporary that `read` returns, which keeps the whole of it
  // alive to the end of the loop.
  for (const IngredientLine& line : read(lines).recipe.ingredients)
    shown.push_back((line.is_heading ? "# " : line.amount + "|") + line.text);
  // The parentheses keep the macro from splitting the list at its commas. The last row has nothing
  // between its stars, so it stays an ingredient and is no heading.
  EXPECT_EQ(shown, (Lines{"1 cup|rice", "1 1/2 cups|flour sifted, or not", "large|eggs", "2|onions",
                          "# FOR THE SAUCE", "|salt, to taste", "|******"}));
}

TEST(MasterCook, ARecipeWithNoIngredientTableIsKept) {
  ReadRecipe recipe = read({"", "Plain Tea", "", "Recipe By     : A. Cook", "Categories    : Drinks", "",
                            "Boil the water.", "", "Pour it on the leaves."});
  EXPECT_EQ(recipe.refused, "");
  EXPECT_EQ(recipe.recipe.title, "Plain Tea");
  EXPECT_TRUE(recipe.recipe.ingredients.empty());
  ASSERT_EQ(recipe.recipe.method.size(), 2u);
  EXPECT_EQ(recipe.recipe.method[1].text, "Pour it on the leaves.");
  // A missing table alone is no sign of a cut: text follows the fields.
  EXPECT_TRUE(recipe.recipe.warnings.empty());
}

TEST(MasterCook, ARecipeThatEndsInItsFieldsIsKeptWithAWarning) {
  ReadRecipe recipe = read({"", "Cut Off Cake", "", "Recipe By     : Nobody", ""});
  EXPECT_EQ(recipe.refused, "");
  ASSERT_EQ(recipe.recipe.warnings.size(), 1u);
  EXPECT_EQ(recipe.recipe.warnings[0].line, 5u);
  EXPECT_EQ(recipe.recipe.warnings[0].what,
            "the recipe ends before its ingredient table and method: it may be cut off");
}

// A file that ends where a blank line must come first, in the fields or
// the ingredient table, has cut the recipe off: what it holds is kept,
// and the last line read is named.
TEST(MasterCook, ARecipeTheFileCutsShortIsKeptWithAWarning) {
  struct Case {
    Lines lines;
    std::size_t line;  // 0: whole
    const char* part;
  };
  const Case cases[] = {
      {{"", "Rice", "", "Recipe By     : A. Cook", "Serving"}, 6, "fields"},
      {{"", "Rice", "", "Recipe By     : A. Cook", "", kTable[0], kTable[1], "       1  cup           ri"}, 9,
       "ingredient table"},
      {{"", "Rice", "", "Recipe By     : A. Cook", "", kTable[0], kTable[1], ""}, 8, "ingredient table"},
      {{"", "Rice", "", "Recipe By     : A. Cook", "", "Boil the rice."}, 0, ""},
      {with_table({"Boil the rice.", "Drain it."}), 0, ""},
  };
  for (const Case& c : cases) {
    const ReadRecipe recipe = read(c.lines);
    // Each case ends in a different line, so the last line tells in a failure which case it was.
    const std::string& last = c.lines.back();
    if (c.line == 0) {
      EXPECT_TRUE(recipe.recipe.warnings.empty()) << last;
      continue;
    }
    ASSERT_EQ(recipe.recipe.warnings.size(), 1u) << last;
    EXPECT_EQ(recipe.recipe.warnings[0].line, c.line) << last;
    EXPECT_EQ(recipe.recipe.warnings[0].what,
              std::string("the file ends inside the recipe's ") + c.part + ": it may be cut off");
  }
  // Nothing of it is lost.
  EXPECT_EQ(read(cases[0].lines).recipe.method.at(0).text, "Serving");
  // The row is split by its columns even though its last word is cut.
  EXPECT_EQ(read(cases[1].lines).recipe.ingredients.at(0).text, "ri");
}

TEST(MasterCook, ParagraphsOfTheMethodAndNotesKeptApart) {
  // Lines next to each other join into one paragraph and a blank line parts them. The row of
  // dashes goes into neither the method nor the notes.
  ReadRecipe recipe = read(with_table({"Wash the rice.", "Drain it.", "", "Boil it.", "",
                                       "                   - - - - - - - - - - - - - - - - - - ", "",
                                       "NOTES : Good cold.", "", "Better warm."}));
  ASSERT_EQ(recipe.recipe.method.size(), 2u);
  EXPECT_EQ(recipe.recipe.method[0].text, "Wash the rice. Drain it.");
  ASSERT_EQ(recipe.recipe.extras.size(), 1u);
  EXPECT_EQ(recipe.recipe.extras[0].paragraphs, (Lines{"Good cold.", "Better warm."}));
}

TEST(MasterCook, NumberedStepsOnTheirOwnLinesKeptApart) {
  // A number at the start of a line begins a new paragraph without a blank line before it,
  // indented or not.
  const Lines steps[] = {{"1. Boil water.", "2. Steep tea."}, {"  1. Boil water.", "  2. Steep tea."}};
  for (const Lines& lines : steps) {
    Lines recipe_lines = {"", "Tea", "", "Categories    : Beverages", ""};
    recipe_lines.insert(recipe_lines.end(), lines.begin(), lines.end());
    ReadRecipe recipe = read(recipe_lines);
    ASSERT_EQ(recipe.recipe.method.size(), 2u) << lines[0];
    EXPECT_EQ(recipe.recipe.method[0].text, "1. Boil water.");
    EXPECT_EQ(recipe.recipe.method[1].text, "2. Steep tea.");
  }
}

TEST(MasterCook, TrailerFieldsGoToTheirOwnFields) {
  // A label stands alone and its value follows in quotes, which may run over several lines, as the
  // description does.
  ReadRecipe recipe = read(with_table({"Boil it.", "", "Description:", "  \"A plain side dish,",
                                       "  good with fish.\"", "Source:", "  \"The Rice Book\"",
                                       "S(Internet Address):", "  \"www.example.com\"", "Yield:", "  \"4 bowls\"",
                                       "Start to Finish Time:", "  \"1:05\"", "T(Cook):", "  \"0:25\"",
                                       "T(Soak):", "  \"2:00\"",
                                       "                   - - - - - - - - - - - - - - - - - - ", "",
                                       "NOTES : Good cold."}));
  const ImportedRecipe& r = recipe.recipe;
  ASSERT_EQ(r.method.size(), 1u);
  EXPECT_EQ(r.description, "A plain side dish, good with fish.");
  // Sources are joined in the order met, the first from the "Recipe By" line of `with_table`.
  EXPECT_EQ(r.source, "A. Cook, The Rice Book, www.example.com");
  // "Serving Size" came first and keeps the field, so "4 bowls" goes to an extra part.
  EXPECT_EQ(r.yield, "4");
  EXPECT_EQ(r.total_time, "1 h 5 min");
  EXPECT_EQ(r.cook_time, "25 min");
  EXPECT_EQ(r.prep_time, "20 min");
  ASSERT_EQ(r.extras.size(), 3u);
  EXPECT_EQ(r.extras[0].heading, "Yield");
  EXPECT_EQ(r.extras[0].paragraphs, Lines{"4 bowls"});
  EXPECT_EQ(r.extras[1].heading, "Time");
  // A time with no field of its own keeps its label in front; "2:00" drops its zero minutes.
  EXPECT_EQ(r.extras[1].paragraphs, Lines{"Soak: 2 h"});
  EXPECT_EQ(r.extras[2].heading, "Notes");
  EXPECT_EQ(r.extras[2].paragraphs, Lines{"Good cold."});
}

TEST(MasterCook, ATrailerValueOnItsOwnLine) {
  // A value on the label's own line needs no quotes and ends with that line, so "Serve hot." is
  // method again, as a paragraph of its own.
  ReadRecipe recipe = read(with_table({"Boil it.", "Yield: 2 bowls", "Serve hot."}));
  EXPECT_EQ(recipe.recipe.extras.at(0).paragraphs, Lines{"2 bowls"});
  ASSERT_EQ(recipe.recipe.method.size(), 2u);
  EXPECT_EQ(recipe.recipe.method[1].text, "Serve hot.");
}

}  // namespace
