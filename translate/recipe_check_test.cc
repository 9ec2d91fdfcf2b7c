/*
 * Tests that the recipe checker reports the expected findings and agrees with the builder's own
 * translation. Recipes are written to a temporary directory and read twice, once through
 * RecipeChecker and once through translate() with a listener under which a fault ends in a
 * FatalError. The first error of the report must equal that error's message, both being empty for
 * a recipe that translates. Fixed cases also pin the whole report, a two-file test covers shared
 * titles, and generated recipes test the agreement alone.
 */
#include "translate/recipe_check.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/fatal.h"
#include "platform/files.h"
#include "tests/support/case_name.h"
#include "tests/support/recipes.h"
#include "tests/support/temp_dir.h"
#include "translate/diagnostics.h"
#include "translate/page_sink.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

namespace {

// What the builder says of a recipe: "" if it translates, else its message.
std::string builder_verdict(const std::string& path) {
  UniqueFd recipe(std::move(*open_for_reading(path)));
  RecipeSource in(recipe.get(), RecipeSource::FileKind::kRegular);
  FailOnError diagnostics;
  MeasuringPageSink page;
  try {
    translate(in, diagnostics, page);
  } catch (const FatalError& error) {
    // The bare message, with no place or rule, which is why first_error() strips both from the
    // report before the two are compared.
    return error.what();
  }
  return "";
}

// The checker's report of a recipe.
std::string lint_report(const std::string& path, const std::string& name = "R.REC") {
  std::string report;
  // A lambda taking a string_view fits only the LineSink constructor; one taking a RecipeFinding
  // picks the other.
  RecipeChecker checker([&](std::string_view line) { report.append(line); });
  UniqueFd recipe(std::move(*open_for_reading(path)));
  checker.check(recipe.get(), name);
  return report;
}

// The message of the first error in a report, without its rule, or "".
std::string first_error(const std::string& report) {
  const std::string marker = " error: ";
  std::size_t at = report.find(marker);
  if (at == std::string::npos) return "";
  at += marker.size();
  // The search for " [" runs backwards from the line's end, so a bracket inside the message would
  // stay part of it. "R.REC:4:6: error: recipe title cannot contain spaces [title-space]" gives
  // "recipe title cannot contain spaces".
  return report.substr(at, report.rfind(" [", report.find('\n', at)) - at);
}

// The checker finds an error exactly when the builder fails, and its first
// error is the builder's message.
void expect_agreement(const std::string& recipe) {
  TempDir dir;
  write_file(dir.file("R.REC"), recipe);
  const std::string report = lint_report(dir.file("R.REC"));
  // Warnings play no part here: a report with warnings alone gives "" and matches a recipe the
  // builder accepts.
  EXPECT_EQ(first_error(report), builder_verdict(dir.file("R.REC")))
      << "recipe:\n" << recipe << "\nreport:\n" << report;
}

struct Case {
  const char* name;
  std::string recipe;
  std::string report;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
  // struct's raw bytes.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Reports : public testing::TestWithParam<Case> {};

TEST_P(Reports, EveryFaultWithItsLine) {
  TempDir dir;
  write_file(dir.file("R.REC"), GetParam().recipe);
  // The whole report is compared, so an extra finding, a wrong column or a changed order fails
  // too.
  EXPECT_EQ(lint_report(dir.file("R.REC")), GetParam().report);
  expect_agreement(GetParam().recipe);
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, Reports,
    testing::Values(
        Case{"Sound", header_sections("DS", "PIE", "A pie") + ".Method\r\nBake.\r\n", ""},
        Case{"EveryFaultOfOneRecipe",
             ".TYPE\nABCD\n.TITLE\nApple pie\n.SHORTDESC\nd\nMix \\IT{well\n",
             "R.REC:2: error: .TYPE code text is the wrong size [type-code-size]\n"
             "R.REC:4:6: error: recipe title cannot contain spaces [title-space]\n"
             "R.REC:7:5: error: '}' missing (must be on same line as '{') [unclosed-span]\n"},
        Case{"EmptyFileFaultsAtLineOne", "",
             "R.REC:1: error: mandatory section not present or incomplete [missing-section]\n"
             "R.REC:1: note: not given, or not followed by its line: .TYPE, .TITLE, .SHORTDESC\n"},
        Case{"MissingSectionAtTheLastLine", ".TYPE\nDS\nbody\n.TITLE\n",
             "R.REC:3: warning: text before the first header block stands above the page's "
             "header line [text-before-header]\n"
             "R.REC:4: error: mandatory section not present or incomplete [missing-section]\n"
             "R.REC:4: note: not given, or not followed by its line: .TITLE, .SHORTDESC\n"},
        Case{"LinesStopAtTheEndOfFileMark", ".TYPE\nDS\n\x1a\n.TITLE\nT\n",
             "R.REC:2: error: mandatory section not present or incomplete [missing-section]\n"
             "R.REC:2: note: not given, or not followed by its line: .TITLE, .SHORTDESC\n"},
        Case{"ShortdescBeforeTypeThenGiven", ".SHORTDESC\nd\n.TYPE\nDS\n.TITLE\nT\n",
             "R.REC:2: error: .SHORTDESC encountered before .TYPE [shortdesc-early]\n"},
        Case{"Warnings",
             "Intro\n.TITLEBAR\nT\n.TYPE\nDS\n.SHORTDESC\nd\n{END} and {TAB}\na\bb \\IT{c\bd}\n",
             "R.REC:1: warning: text before the first header block stands above the page's "
             "header line [text-before-header]\n"
             "R.REC:2:7: warning: the rest of this .TITLE line is ignored [directive-text]\n"
             "R.REC:8:1: warning: the cookbook reader takes this text for its own marker "
             "[literal-marker]\n"
             "R.REC:8:11: warning: the cookbook reader takes this text for its own marker "
             "[literal-marker]\n"
             "R.REC:9:2: warning: a backspace byte makes the reader show the bytes around it "
             "struck over [backspace]\n"},
        Case{"MarkersInsideMarkupAreNotWarned",
             header_sections("DS", "T", "d", "\n") + "\\IT{{TAB}} x{IG}{END}\n",
             ""}),
    CaseName());

// The warning of a title given before is known only at the end of its
// header block, after the short description's line, but stands in line
// order all the same, with its rule.
TEST(RecipeCheck, SameTitleInTwoRecipesIsWarnedInLineOrder) {
  TempDir dir;
  write_file(dir.file("A.REC"), header_sections("DS", "PIE", "One", "\n"));
  write_file(dir.file("B.REC"), header_sections("DS", "PIE", "T\bwo", "\n"));
  std::string report;
  // One checker takes both files, since the titles it has seen are kept in the checker. With one
  // for each file no title would be shared.
  RecipeChecker checker([&](const RecipeFinding& finding) { report += finding_lines(finding); });
  for (const char* name : {"A.REC", "B.REC"}) {
    UniqueFd recipe(std::move(*open_for_reading(dir.file(name))));
    checker.check(recipe.get(), name);
  }
  // A.REC adds nothing to the report: the first recipe to give a title is not warned, only the
  // later one.
  EXPECT_EQ(report,
            "B.REC:4: warning: the title PIE is also the title of A.REC:4, and the reader's "
            "index shows both alike [duplicate-title]\n"
            "B.REC:6:2: warning: a backspace byte makes the reader show the bytes around it "
            "struck over [backspace]\n");
  EXPECT_EQ(checker.warnings(), 2u);
}

// Generated recipes: lines drawn from every kind the translator knows, in
// any order. For each, the checker agrees with the builder.
TEST(RecipeCheck, AgreesWithTheBuilderOnGeneratedRecipes) {
  // Near misses stand among the real directives: ".TYPES X" and ".TITLEBAR" still begin with one,
  // while ".type" does not, as case counts, and so is a heading in the body. Spans come closed and
  // open, short and 70000 bytes long.
  const std::vector<std::string> lines = {
      ".TYPE", ".TITLE", ".SHORTDESC", ".TYPES X", ".TITLEBAR", ".type", "DS", "", "ABCD",
      "A B", "APPLE", "Apple pie", ".Heading", "plain text", "\\IT{span}", "\\IT{open",
      "x{IG}tail", "{IG}\\IT{", "a\\IT{b}c\\IT{d", "{TAB}", "\x1a", "\x1a after", "b\bc",
      std::string(300, 'w'), "\\IT{" + std::string(70000, 's') + "}", "\\IT{" + std::string(70000, 'o')};
  // The seed is fixed and the standard defines mt19937's output, so each run draws the same
  // numbers. Plain remainders are used below because the results of the standard distributions may
  // differ between libraries.
  std::mt19937 random(1993);
  for (int n = 0; n < 1500; ++n) {
    std::string recipe;
    // From 0 to 11 lines, so the empty recipe is among those tried.
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      recipe += lines[random() % lines.size()];
      // Drawn for each line, so one recipe can mix both line ends.
      recipe += random() % 2 ? "\r\n" : "\n";
    }
    // Only the line feed goes, so a last line that ended in "\r\n" keeps its carriage return.
    if (random() % 4 == 0 && !recipe.empty()) recipe.pop_back();  // no last line feed
    expect_agreement(recipe);
    // EXPECT_EQ does not end the test, so the loop stops itself at the first recipe that
    // disagrees, rather than printing more recipes that may be very long.
    if (HasFailure()) break;
  }
}

}  // namespace
