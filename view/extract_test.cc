/*
 * Checks extraction from both ends: a page goes through extract_recipe, the source is compared
 * with the expected one, and rebuild_page must turn it back into the same bytes. Pages that no
 * recipe can give are checked by the first problem reported. The remaining tests cover the recipe
 * file names and the shell command for rebuilding a book.
 */
#include "view/extract.h"

#include <gtest/gtest.h>

#include "tests/support/book_bytes.h"
#include "tests/support/case_name.h"

namespace {

const std::string kHeader =
    ".RH userbook PIE DS \"date\" 1993\n" + bold("PIE") + "\nPIE - A pie{END}\n";
// The recipe's form of kHeader: its three lines become three sections, and line feeds become CR
// LF. The date and year have no section here, so rebuild_page has to supply them itself for the
// bytes to match.
const std::string kSections = ".TYPE\r\nDS\r\n.TITLE\r\nPIE\r\n.SHORTDESC\r\nA pie\r\n";

struct Case {
  const char* name;
  std::string page;
  std::string source;
  // GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
  // as the raw bytes of the object.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Extract : public testing::TestWithParam<Case> {};

// The plainest source, and it rebuilds the page byte for byte.
TEST_P(Extract, RebuildsThePage) {
  ExtractedRecipe recipe = extract_recipe(GetParam().page);
  EXPECT_EQ(recipe.source, GetParam().source);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(recipe.problems.empty()) << recipe.problems.front();
  std::string rebuilt;
  ASSERT_TRUE(rebuild_page(recipe.source, rebuilt));
  EXPECT_EQ(rebuilt, GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Extract,
    testing::Values(
        Case{"HeaderOnly", kHeader, kSections},
        Case{"HeadingAndMarkup",
             kHeader + bold("Method") + "\n2{TAB}" + underlined("eggs") + "\nMix " +
                 underlined("well") + " now\n\n",
             kSections + ".Method\r\n2{IG}eggs\r\nMix \\IT{well} now\r\n\r\n"},
        Case{"TextBeforeTheHeader", "Intro\n" + kHeader, "Intro\r\n" + kSections},
        Case{"PlainLineBeginningWithADot", kHeader + ".TYPE is plain\n",
             kSections + "\\IT{}.TYPE is plain\r\n"},
        Case{"LineBeginningWithCtrlZ", kHeader + "\x1a" "end?\n",
             kSections + "\\IT{}\x1a" "end?\r\n"},
        Case{"TokensWrittenAsText", kHeader + "a {IG} b \\IT{c}\n",
             kSections + "a {\\IT{}IG} b \\\\IT{}IT{c}\r\n"},
        Case{"UnderlinedBraceOutsideATail", kHeader + underlined("a}b") + "\n",
             kSections + "\\IT{a}_\b}\\IT{b}\r\n"},
        Case{"TailHoldingBraces", kHeader + "x{TAB}" + underlined("a}{IG}") + "\n",
             kSections + "x{IG}a}{IG}\r\n"},
        Case{"TabMarkerNotFollowedByATail", kHeader + "{TAB} plain\n", kSections + "{TAB} plain\r\n"},
        Case{"LastTabMarkerHoldsTheTail", kHeader + "a{TAB}b{TAB}" + underlined("c") + "\n",
             kSections + "a{TAB}b{IG}c\r\n"},
        Case{"TabMarkerAtTheEndIsAnEmptyTail", kHeader + "x{TAB}\n", kSections + "x{IG}\r\n"},
        Case{"TabMarkerWithAStruckBraceIsText", kHeader + "x{TAB" + bold("}") + underlined("y") + "\n",
             kSections + "x{TAB}\b}\\IT{y}\r\n"},
        // An underscore struck over itself, after a plain byte, reads as
        // bold; it is underlined too, and joins a span or a tail.
        Case{"StruckUnderscoreInATail", kHeader + "x{TAB}" + bold("_") + underlined("y") + "\n",
             kSections + "x{IG}_y\r\n"},
        Case{"StruckUnderscoreOpensASpan", kHeader + bold("_") + underlined("a") + bold("b") + "\n",
             kSections + "\\IT{_a}b\bb\r\n"},
        Case{"HeadingEndingInAStruckUnderscore", kHeader + bold("a_") + "\n", kSections + ".a_\r\n"},
        Case{"BoldLineThatWouldBeADirective", kHeader + bold("TYPES") + "\n",
             kSections + bold("TYPES") + "\r\n"},
        Case{"CarriageReturnsInLines", kHeader + "a\r\n" + bold("b\r") + "\n",
             kSections + "a\r\r\n.b\r\r\n"},
        Case{"SecondBlockGivesOnlyWhatChanged",
             kHeader + "body\n.RH userbook PIE DS \"date\" 1993\n" + bold("PIE") +
                 "\nPIE - Again{END}\n",
             kSections + "body\r\n.SHORTDESC\r\nAgain\r\n"},
        Case{"BlockARecipeCannotGiveIsText",
             ".RH userbook X ABCD \"date\" 1993\n" + bold("X") + "\nX - d{END}\n" + kHeader,
             "\\IT{}.RH userbook X ABCD \"date\" 1993\r\n.X\r\nX - d{END}\r\n" + kSections}),
    CaseName());

TEST(ExtractProblems, PagesNoRecipeCanGive) {
  struct Problem {
    std::string page;
    std::string problem;
  };
  for (const Problem& p :
       {Problem{kHeader + "no line feed", "the page does not end in a line feed, as every "
                                          "translated page does"},
        Problem{"just text\n", "the page has no header block that a recipe can give, so the "
                               "recipe written does not build"},
        Problem{"", "the page has no header block that a recipe can give, so the recipe "
                    "written does not build"}}) {
    ExtractedRecipe recipe = extract_recipe(p.page);
    // front() needs a non-empty list, so the test stops here if nothing was reported.
    ASSERT_FALSE(recipe.problems.empty()) << p.page;
    EXPECT_EQ(recipe.problems.front(), p.problem) << p.page;
  }
}

TEST(ExtractNames, SortInPageOrderAndNeverMakeAPath) {
  // The number is padded to three digits, or to as many as the page count has: with 1500 pages,
  // page 12 becomes 0012.
  EXPECT_EQ(recipe_file_name(1, 3, "SODA-BREAD"), "001-SODA-BREAD.REC");
  EXPECT_EQ(recipe_file_name(12, 1500, "PIE"), "0012-PIE.REC");
  for (const char* title : {"../x", "/etc/x", ".hidden", "A/B", "", "caf\xc3\xa9 au\tlait"}) {
    std::string name = recipe_file_name(7, 9, title);
    EXPECT_EQ(name.find('/'), std::string::npos) << title;
    EXPECT_TRUE(name.starts_with("007")) << title;
    EXPECT_TRUE(name.ends_with(".REC")) << title;
  }
  EXPECT_EQ(recipe_file_name(7, 9, "../x"), "007-x.REC");
  EXPECT_EQ(recipe_file_name(7, 9, ""), "007.REC");
  EXPECT_EQ(recipe_file_name(1, 1, std::string(300, 'T')), "001-" + std::string(40, 'T') + ".REC");
}

// The book name is part of printf's format, so quotes, percent signs, backslashes and bytes
// outside ASCII become octal escapes: c3 a9 gives \303\251. The file name is a shell argument
// instead, where a quote closes the string, is escaped, and opens it again.
TEST(ExtractNames, RebuildCommandTypesTheNameBackExactly) {
  EXPECT_EQ(rebuild_command("Family Favourites", "BOOK"),
            "printf 'Family Favourites\\n' | trevano 'BOOK'");
  EXPECT_EQ(rebuild_command("Kate's 50% \\ caf\xc3\xa9", "MY'BOOK"),
            "printf 'Kate\\047s 50\\045 \\134 caf\\303\\251\\n' | trevano 'MY'\\''BOOK'");
}

}  // namespace
