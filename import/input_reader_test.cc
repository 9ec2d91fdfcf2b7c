/*
 * Puts whole inputs through read_input and checks which recipes come out and which problems are
 * told. A case builds its text, mostly with mealmaster(), and read_text() writes it to a temporary
 * file, has it read through the descriptor and gathers what the events deliver in an Outcome. The
 * line numbers expected rest on the fixed layout mealmaster() gives a recipe, so a line added
 * there shifts them.
 */
#include "import/input_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Outcome {
  std::vector<ImportedRecipe> recipes;
  // Refused recipes land here too, beside the problems of an input as a whole.
  std::vector<std::string> problems;  // "WHERE: why"
};

Outcome read_text(const std::string& text) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  // Flushes what fwrite buffered and goes back to the start: read_input reads the descriptor, not
  // the stream, and would otherwise miss the text.
  std::rewind(file);
  Outcome outcome;
  InputEvents events{[&](ImportedRecipe recipe) { outcome.recipes.push_back(std::move(recipe)); },
                     [&](const std::string& where, const std::string& why) {
                       outcome.problems.push_back(where + ": " + why);
                     }};
  read_input(fileno(file), LineReader::FileKind::kRegular, "IN.TXT", {}, events);
  std::fclose(file);
  return outcome;
}

std::string mealmaster(const std::string& title, const std::string& body) {
  return "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: " + title +
         "\n Categories: Tests\n\n      1 c  Flour\n\n" + body + "\nMMMMM\n";
}

// A Ctrl-Z at a line's start ends a recipe file, not an input.
TEST(InputReader, AControlZAtALineStartIsJustAByte) {
  Outcome text = read_text(mealmaster("One", "  Mix.\n\x1a\n  Bake.") + mealmaster("Two", "  Stir."));
  ASSERT_EQ(text.recipes.size(), 2u);
  EXPECT_EQ(text.recipes[1].title, "Two");
  // The Ctrl-Z stands before the script, so a page cut off there would give no recipe.
  Outcome page = read_text(
      "<html><body>\n\x1a\n<script type=\"application/ld+json\">\n"
      "{\"@type\": \"Recipe\", \"name\": \"Three\"}\n</script></body></html>\n");
  ASSERT_EQ(page.recipes.size(), 1u) << testing::PrintToString(page.problems);
  EXPECT_EQ(page.recipes[0].title, "Three");
}

// Whitespace controls part words; the others are left out, and said.
TEST(InputReader, ControlCharactersAreToldOfAtTheirFirstLine) {
  Outcome outcome = read_text(mealmaster("One", "  Mix\fwell.\n  Stir\x1b[0m now.\x07"));
  ASSERT_EQ(outcome.recipes.size(), 1u);
  const ImportedRecipe& recipe = outcome.recipes[0];
  ASSERT_EQ(recipe.method.size(), 1u);
  EXPECT_EQ(recipe.method[0].text, "Mix well. Stir[0m now.");
  // The ESC and the BEL share one warning, at the body's second line (7 + 1 = 8); the form feed
  // became a blank and is not counted.
  ASSERT_EQ(recipe.warnings.size(), 1u);
  EXPECT_EQ(recipe.warnings[0].line, 8u);
  EXPECT_EQ(recipe.warnings[0].what, "2 control characters left out");
}

// Older versions of MealMaster end a paragraph with 0x14, at a line's end
// or within it; it is a break, not a character left out.
TEST(InputReader, MealMastersParagraphMarkEndsAParagraph) {
  Outcome outcome = read_text(mealmaster("One", "  Mix the flour\x14\n  and stir.\x14 Bake.\x14\r\n  Cool."));
  ASSERT_EQ(outcome.recipes.size(), 1u);
  const ImportedRecipe& recipe = outcome.recipes[0];
  // The second line is fed as "  and stir.", "", " Bake.", ""; the "\r" after its last mark is
  // blank and is not fed.
  ASSERT_EQ(recipe.method.size(), 4u);
  EXPECT_EQ(recipe.method[0].text, "Mix the flour");
  EXPECT_EQ(recipe.method[1].text, "and stir.");
  EXPECT_EQ(recipe.method[2].text, "Bake.");
  EXPECT_EQ(recipe.method[3].text, "Cool.");
  // Marks are cut out before a line is cleaned, so they never count as control characters dropped.
  EXPECT_TRUE(recipe.warnings.empty());
}

// Text between a recipe's end line and the next recipe is in no recipe:
// it is told with its line, where blank lines and a Ctrl-Z are not.
TEST(InputReader, TextAfterAnEndLineIsToldWithItsLine) {
  Outcome outcome = read_text(mealmaster("One", "  Mix.") + "\n  A note left after the end.\n  More.\n\x1a\n" +
                              mealmaster("Two", "  Stir.") + "\x1a\n\n");
  ASSERT_EQ(outcome.recipes.size(), 2u);
  EXPECT_EQ(outcome.problems, std::vector<std::string>{
                                  "IN.TXT:10: 2 lines after a recipe's end line, in no recipe: left out"});
  // With no header to follow, the end of the input tells the run.
  Outcome last = read_text(mealmaster("One", "  Mix.") + "Trailing words.\n");
  EXPECT_EQ(last.problems, std::vector<std::string>{
                               "IN.TXT:9: 1 line after a recipe's end line, in no recipe: left out"});
}

TEST(InputReader, EachFormatFoundByItsHeader) {
  Outcome outcome = read_text("Text before.\n" + mealmaster("One", "  Mix.") +
                              "*  Exported from  MasterCook  *\n\nTwo\n\nRecipe By     : Me\n\nStir.\n");
  ASSERT_EQ(outcome.recipes.size(), 2u);
  EXPECT_EQ(outcome.recipes[0].title, "One");
  EXPECT_EQ(outcome.recipes[0].origin, "IN.TXT:2");
  EXPECT_EQ(outcome.recipes[1].title, "Two");
  EXPECT_EQ(outcome.recipes[1].method.at(0).text, "Stir.");
  // "Text before." goes untold because no recipe's end line came before it.
  EXPECT_TRUE(outcome.problems.empty());
}

TEST(InputReader, ARecipeLeftOutIsTheOneProblemOfItsInput) {
  Outcome outcome = read_text(mealmaster("", "  Mix."));
  EXPECT_TRUE(outcome.recipes.empty());
  // A refused recipe still counts as begun, so "holds no recipe" is not added.
  EXPECT_EQ(outcome.problems, std::vector<std::string>{"IN.TXT:1: the recipe has no title"});
}

TEST(InputReader, ALongLineIsKeptWhole) {
  const std::string step(100 * 1024, 'x');
  Outcome outcome = read_text(mealmaster("Long", "  " + step));
  ASSERT_EQ(outcome.recipes.size(), 1u);
  EXPECT_EQ(outcome.recipes[0].method.at(0).text, step);
}

TEST(InputReader, ARecipeLargerThanTheCapIsLeftOutAndTheNextRead) {
  // The step alone fills the cap, so its line, the body's second, is the one that goes over.
  const std::string step(kLargestRecipe, 'x');
  Outcome outcome = read_text(mealmaster("Huge", "  short\n  " + step) + mealmaster("Next", "  Mix."));
  ASSERT_EQ(outcome.recipes.size(), 1u);
  EXPECT_EQ(outcome.recipes[0].title, "Next");
  // The large recipe's own MMMMM comes after the refusal, not after an end line, so it is not told
  // as stray.
  EXPECT_EQ(outcome.problems,
            std::vector<std::string>{"IN.TXT:1: Huge: the recipe is larger than 16 MB, the most one "
                                     "recipe may hold, by line 8; it is left out"});
}

}  // namespace
