/*
 * Checks recipe making at three depths: the source that make_recipe_source returns, the page
 * translate_in_memory builds from that source, and the line breaking of reflow alone. Most cases
 * are rows of a table, each run on a recipe made afresh, so no case depends on another.
 * recipe_with and body_of keep the rows short: the first supplies a valid header around a method,
 * the second cuts the header off so that body lines are compared alone. Options stay at their
 * defaults, CP437 and an upper-case title, unless a test passes others.
 */
#include "import/source_maker.h"

#include <gtest/gtest.h>

#include "translate/overstrike.h"
#include "translate/page_parts.h"
#include "translate/translate.h"

namespace {

ImportedRecipe recipe_with(std::vector<MethodLine> method) {
  ImportedRecipe recipe;
  recipe.title = "Pie";
  // With no description, the short description is made from this category. It shows it whole, so
  // the body gets no "Categories" line and begins at the "Method" heading.
  recipe.categories = {"Dessert"};
  recipe.method = std::move(method);
  return recipe;
}

// The last line of a page as the reader shows it, without bold or underline.
std::string last_line_shown(std::string_view page) {
  std::string text;
  std::vector<OverstrikeRun> runs;
  for_each_page_line(page, [&](std::string_view line) {
    // Cleared for each line, so what is left after the walk is the last line alone, or nothing for
    // a page without lines.
    text.clear();
    overstrike_runs(line, runs);
    for (const OverstrikeRun& run : runs) append_characters(line, run, text);
  });
  return text;
}

// Text from outside never turns into markup: the source made of each text
// translates with no finding, and its line on the page shows the text as
// it was (a tab re-flowed to a blank, a control character left out).
TEST(ImportedSource, TextNeverTurnsIntoMarkup) {
  struct Case {
    const char* text;
    const char* shown;
  };
  for (const Case& c :
       {Case{".5 cup cream", ".5 cup cream"}, Case{"...and serve", "...and serve"},
        Case{".TYPE x", ".TYPE x"}, Case{".TITLE y", ".TITLE y"},
        Case{".SHORTDESC z", ".SHORTDESC z"}, Case{"a \\IT{b} c", "a \\IT{b} c"},
        Case{"{IG} d", "{IG} d"}, Case{"{TAB} and {END}", "{TAB} and {END}"},
        Case{"back\\slash {braces}", "back\\slash {braces}"}, Case{"tab\there", "tab here"},
        Case{"bell\x07", "bell"}}) {
    // The method is this one line and the recipe has no extras or source after it, so the text
    // under test ends up as the page's last line.
    MadeSource made = make_recipe_source(recipe_with({{false, c.text}}), TypeCodes(), {});
    ASSERT_EQ(made.fault, "") << c.text;
    const Translation translation = translate_in_memory(made.source, true);
    EXPECT_TRUE(translation.findings.empty()) << made.source;
    EXPECT_EQ(last_line_shown(translation.page), c.shown) << made.source;
  }
}

// The body of the recipe made, from the line after the short description.
std::string body_of(const ImportedRecipe& recipe, const SourceOptions& options = {}) {
  MadeSource made = make_recipe_source(recipe, TypeCodes(), options);
  EXPECT_EQ(made.fault, "") << made.source;
  const std::size_t shortdesc = made.source.find(".SHORTDESC\r\n");
  // ".SHORTDESC" and its line end are 12 bytes, so the search starts at the short description
  // itself and finds the end of that line; the body begins 2 bytes further on.
  const std::size_t body = made.source.find("\r\n", shortdesc + 12);
  std::string text = made.source.substr(body + 2);
  // Carriage returns go, so that the expected bodies can be written with a bare "\n". `at` is not
  // moved on after an erase, as the next character has come to stand there.
  for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
    text.erase(at, 1);
  return text;
}

// Nothing of a recipe is left out: every category, cuisine and keyword,
// and every paragraph apart, in the description, the method and the notes.
TEST(ImportedSource, KeepsEveryListAndParagraph) {
  const std::vector<std::string> many = {"Desserts", "Fruit",     "Baking",     "Autumn",
                                         "Family",  "Christmas", "Cheap eats", "Make ahead"};
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*fill)(ImportedRecipe&);
    std::string body;
  };
  const Case cases[] = {
      {"categories past the short description",
       [](ImportedRecipe& r) {
         // Joined, these take 74 columns, more than the 60 a short description may have, so it
         // ends in "..." and the body lists them again. With its label the line would be 86
         // columns; it breaks after "Cheap eats,", at 75, since "Make" would bring it to 80.
         r.categories = {"Desserts", "Fruit",     "Baking",     "Autumn",
                         "Family",   "Christmas", "Cheap eats", "Make ahead"};
         r.yield = "6";
       },
       ".Serves 6\nCategories: Desserts, Fruit, Baking, Autumn, Family, Christmas, Cheap eats,\n"
       "Make ahead\n"},
      {"categories beside a description",
       [](ImportedRecipe& r) {
         r.categories = {"Desserts"};
         // One whole sentence, held by the short description, so the body does not repeat it. The
         // categories appear nowhere in the header text then, and get their line.
         r.description = "Sweet.";
       },
       "Categories: Desserts\n"},
      {"categories the short description holds",
       [](ImportedRecipe& r) {
         r.categories = {"Desserts"};
         r.yield = "6";
       },
       ".Serves 6\n"},
      {"cuisines and keywords",
       [](ImportedRecipe& r) {
         r.cuisines = {"French", "Breton"};
         r.keywords = {"quick", "sweet"};
       },
       "Cuisine: French, Breton\nKeywords: quick, sweet\n"},
      {"cooking methods, diets and the cost",
       [](ImportedRecipe& r) {
         r.cuisines = {"French"};
         r.cooking_methods = {"Baking"};
         r.diets = {"Vegetarian", "Gluten free"};
         r.costs = {"12 USD"};
       },
       "Cuisine: French\nCooking method: Baking\nDiet: Vegetarian, Gluten free\nEstimated cost: 12 USD\n"},
      {"method lines",
       [](ImportedRecipe& r) {
         // A heading counts as the least apart of what can be written last, so no empty line
         // follows "Method" or "Sauce", while one stands between the two paragraphs.
         r.method = {{false, "One."}, {false, "Two."}, {true, "Sauce"}, {false, "Three."}};
       },
       ".Method\nOne.\n\nTwo.\n.Sauce\nThree.\n"},
      {"headings trimmed, and one of blanks left out",
       [](ImportedRecipe& r) { r.method = {{true, " \t"}, {true, " Sauce\n"}, {false, "Stir."}}; },
       ".Method\n.Sauce\nStir.\n"},
      {"breaks inside a field",
       [](ImportedRecipe& r) { r.method = {{false, "One.\n\nTwo\nlines.\n\n\nThree."}}; },
       ".Method\nOne.\n\nTwo\nlines.\n\nThree.\n"},
      {"a numbered step begins a paragraph",
       [](ImportedRecipe& r) { r.method = {{false, "Heat:\n1. the oven\n2) the pan"}}; },
       ".Method\nHeat:\n\n1. the oven\n\n2) the pan\n"},
      {"numbered steps with breaks",
       [](ImportedRecipe& r) {
         // The number "1. " is three columns wide, so the second line of the step is indented by
         // three blanks.
         r.method = {{false, "Mix.\nRest."}, {false, "Bake."}};
         r.numbered_steps = true;
       },
       ".Method\n1. Mix.\n   Rest.\n\n2. Bake.\n"},
      {"a tab or a break in a one-line field is a blank",
       [](ImportedRecipe& r) {
         // The ingredient's tabs and line end become blanks as its parts are made up; the tab in
         // the method goes when the line is re-flowed.
         r.ingredients = {{false, "1\tcup", "sugar\tor\nhoney"}};
         r.method = {{false, "Mix\tand bake."}};
       },
       "1 cup{IG}sugar or honey\n.Method\nMix and bake.\n"},
      {"text beyond ASCII, in the output set",
       [](ImportedRecipe& r) {
         // One half is the single byte AB in CP437, and the ellipsis becomes three full stops. The
         // expected string is split after \x8C because the "c" that follows would be read as one
         // more hex digit.
         r.ingredients = {{false, "1 \u00BD cup", "cr\u00E8me fra\u00EEche"}};
         r.method = {{false, "Fold in the cr\u00E8me."}, {false, "Chill\u2026 then serve."}};
         r.numbered_steps = true;
       },
       "1 \xAB cup{IG}cr\x8Ame fra\x8C" "che\n.Method\n1. Fold in the cr\x8Ame.\n\n"
       "2. Chill... then serve.\n"},
      {"notes and source",
       [](ImportedRecipe& r) {
         r.extras = {{"Notes", {"Keeps.", "Freezes."}}};
         r.source = "Gran";
       },
       ".Notes\nKeeps.\n\nFreezes.\n\nSource: Gran\n"},
      {"a description of paragraphs",
       [](ImportedRecipe& r) {
         // The first sentence stops at the line end, giving "First line" as the short description.
         // That differs from the whole description, so the body holds it in full.
         r.description = "First line\nsecond.\n\nMore.";
         r.yield = "2";
         r.prep_time = "5 min";
         r.ingredients = {{false, "1", "egg"}};
       },
       "First line\nsecond.\n\nMore.\n.Serves 2\nPreparation: 5 min\n1{IG}egg\n"},
  };
  for (const Case& c : cases) {
    ImportedRecipe recipe;
    recipe.title = "Pie";
    c.fill(recipe);
    EXPECT_EQ(body_of(recipe), c.body) << c.what;
  }
}

// What the files cannot hold as it stood is told.
TEST(ImportedSource, WarnsOfWhatItChanges) {
  struct Case {
    const char* text;
    std::vector<std::string> warnings;
  };
  for (const Case& c :
       {Case{"plain", {}}, Case{"tab\tbetween", {}},
        Case{"bell\x07 and \x1b", {"2 control characters left out"}},
        Case{"\u4E2D", {"1 character that the character set cannot show written as \"?\""}}})
    for (bool heading : {false, true}) {
      // A heading and a method line reach the output by different paths in BodyWriter; both must
      // count what they leave out or replace, once for each character.
      MadeSource made = make_recipe_source(recipe_with({{heading, c.text}}), TypeCodes(), {});
      EXPECT_EQ(made.fault, "") << c.text;
      EXPECT_EQ(made.warnings, c.warnings) << c.text;
    }
}

// An empty body line builds as an empty line of the page.
TEST(ImportedSource, ParagraphsApartOnThePage) {
  ImportedRecipe recipe = recipe_with({{false, "One."}, {false, "Two."}});
  MadeSource made = make_recipe_source(recipe, TypeCodes(), {});
  ASSERT_EQ(made.fault, "");
  std::vector<std::string> lines;
  for_each_page_line(translate_in_memory(made.source, true).page, [&](std::string_view line) { lines.emplace_back(line); });
  // Fatal if it fails, since the comparison below steps back three lines from the end.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"One.", "", "Two."}));
}

TEST(ImportedSource, HeaderFromTitleCategoriesAndDescription) {
  ImportedRecipe recipe = recipe_with({});
  // Blanks in a title become hyphens and braces become parentheses, as a header line takes no
  // markup.
  recipe.title = "Apple {pie} of mine";
  // The first sentence is over 60 columns, so it is cut to fit 57 and "..." is added: up to "past
  // the" it takes 52, and "sixty" would make 58.
  recipe.description =
      "A very long description that goes on and on past the sixty characters allowed. More.";
  MadeSource made = make_recipe_source(recipe, TypeCodes(), {});
  EXPECT_EQ(made.fault, "");
  EXPECT_EQ(made.source.substr(0, made.source.find(".SHORTDESC")),
            ".TYPE\r\nDS\r\n.TITLE\r\nAPPLE-(PIE)-OF-MINE\r\n");
  EXPECT_NE(made.source.find(".SHORTDESC\r\nA very long description that goes on and on past the...\r\n"),
            std::string::npos)
      << made.source;
  // A cut short description makes the body carry the whole text. Its first line breaks before
  // "allowed.", which would end at column 78 of 76, so these two words stand together on the
  // second line.
  EXPECT_NE(made.source.find("allowed. More."), std::string::npos) << made.source;
}

TEST(ImportedSource, ReflowBreaksAtWordsAndNeverSplitsOne) {
  EXPECT_EQ(reflow("aa bb cc", 5), (std::vector<std::string>{"aa bb", "cc"}));
  // The blank after "a" is the last one within the width. The long word then has no blank within
  // reach, so the cut moves out to the first blank after it.
  EXPECT_EQ(reflow("a " + std::string(10, 'w') + " b", 5),
            (std::vector<std::string>{"a", std::string(10, 'w'), "b"}));
  // The indent counts towards the width: "1. one two" would take 10 columns, and after three
  // blanks only 6 remain for words, too few for "two three".
  EXPECT_EQ(reflow("1. one two three", 9, "   "),
            (std::vector<std::string>{"1. one", "   two", "   three"}));
  // Seven bytes but four columns, so the text fits only when characters are counted.
  EXPECT_EQ(reflow("\xC3\xA9\xC3\xA9 \xC3\xA9", 4, "", true),
            (std::vector<std::string>{"\xC3\xA9\xC3\xA9 \xC3\xA9"}));
  // Words further apart than one blank come one blank apart.
  EXPECT_EQ(reflow("  aa   bb\tcc dd \t", 8, "  "),
            (std::vector<std::string>{"aa bb cc", "  dd"}));
  // The line starts as a piece of the text itself and moves to a joined buffer at the two tabs,
  // with "aa bb" carried over. "aa bb cc dd" takes 11 columns; "ee" would make 14.
  EXPECT_EQ(reflow("aa bb\t\tcc dd ee", 12), (std::vector<std::string>{"aa bb cc dd", "ee"}));
  // Two blanks across eight bytes, and a tab well in.
  EXPECT_EQ(reflow("aaaaaaa  bbbbbb cc dd\tee", 80),
            (std::vector<std::string>{"aaaaaaa bbbbbb cc dd ee"}));
  // A word that crosses the width goes to the next line; an indent wider
  // than the width still gives each line a word.
  EXPECT_EQ(reflow(" aa bbb cc ", 5), (std::vector<std::string>{"aa", "bbb", "cc"}));
  // The room left after the indent is held at 0 instead of wrapping round below it, and the cut
  // then falls at the next blank, so each pass takes a word and the loop ends.
  EXPECT_EQ(reflow("aa bb cc", 2, "   "), (std::vector<std::string>{"aa", "   bb", "   cc"}));
}

}  // namespace
