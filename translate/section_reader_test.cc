/*
 * Checks how recipe sections become page text by translating whole small recipes and comparing the
 * full page, or the failure message, with an expected string. One shared set of sections gives the
 * ordinary header; a helper appends body lines to it, and a table of named cases covers directive
 * matching, section order, faults and unusual bytes. Separate tests run several recipes in a row,
 * to show that nothing stays behind between them, and try very long lines.
 */
#include "translate/translate.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fatal.h"
#include "tests/support/book_bytes.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/translate_bytes.h"

namespace {

// Translates the lines of one recipe: its page text, or "ERROR: " and the
// message it fails with.
std::string translate(const std::vector<std::string>& lines) {
  return translate_bytes(recipe_text(lines));
}

// Directive and value alternate. The short description must come last, because taking it writes
// the header block from the type code and title already given.
const std::vector<std::string> kSections = {".TYPE", "DS", ".TITLE", "APPLE-PIE",
                                            ".SHORTDESC", "A simple pie"};

// The added lines start in the body, since taking the short description returns the reader there.
std::vector<std::string> with_sections(std::vector<std::string> body) {
  std::vector<std::string> lines = kSections;
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

TEST(SectionReader, HeaderBlockBytes) {
  // The title appears three times: plain in the .RH line, in overstrike bold, and plain before the
  // description. Bold writes each character, a backspace and the character again, so "A" becomes
  // "A\bA" and the hyphen is struck twice as well.
  EXPECT_EQ(translate(kSections),
            ".RH userbook APPLE-PIE DS \"date\" 1993\n"
            "A\bAP\bPP\bPL\bLE\bE-\b-P\bPI\bIE\bE\n"
            "APPLE-PIE - A simple pie{END}\n");
}

struct Case {
  const char* name;
  std::vector<std::string> lines;
  std::string expected;
  // Found by GoogleTest through argument-dependent lookup, so a failing case is shown by its name
  // and not by its raw bytes.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class SectionReaderCases : public testing::TestWithParam<Case> {};

TEST_P(SectionReaderCases, Translates) {
  EXPECT_EQ(translate(GetParam().lines), GetParam().expected);
}

// Must stay below kSections' helpers and above the table: objects in one file are initialised in
// order of definition, and the cases copy this string.
const std::string kHeader = header_block("APPLE-PIE", "DS", "A simple pie");

// In PendingDirectiveIsReplaced, .TITLE overrides the waiting .TYPE, so APPLE-PIE becomes the
// title and no type code is ever taken. In RepeatedSections the second header still says DS, as
// the later .TYPE only changes state and writes nothing. Strings holding a NUL are built with an
// explicit length, because a plain literal would end at it.
INSTANTIATE_TEST_SUITE_P(
    Recipes, SectionReaderCases,
    testing::Values(
        Case{"DirectivesMatchByTheirBeginning",
             {".TYPES x", "DS", ".TITLEBAR", "APPLE-PIE", ".SHORTDESC!", "A simple pie"},
             kHeader},
        Case{"LowerCaseDirectiveIsAHeading", with_sections({".type"}),
             kHeader + bold("type") + "\n"},
        Case{"HeadingAndBodyLines", with_sections({".Method", "Bake it.", ""}),
             kHeader + bold("Method") + "\nBake it.\n\n"},
        Case{"SingleDotIsAnEmptyHeading", with_sections({"."}), kHeader + "\n"},
        Case{"BodyBeforeTheHeaderComesFirst",
             {"Intro", ".Top", ".TYPE", "DS", ".TITLE", "APPLE-PIE", ".SHORTDESC",
              "A simple pie"},
             "Intro\n" + bold("Top") + "\n" + kHeader},
        Case{"PendingDirectiveIsReplaced",
             {".TYPE", ".TITLE", "APPLE-PIE", ".SHORTDESC", "x"},
             "ERROR: .SHORTDESC encountered before .TYPE"},
        Case{"EmptyTypeCode", {".TYPE", ""}, "ERROR: .TYPE code text is the wrong size"},
        Case{"FourCharacterTypeCode", {".TYPE", "ABCD"},
             "ERROR: .TYPE code text is the wrong size"},
        Case{"TypeCodeWithASpace",
             {".TYPE", "A B", ".TITLE", "T", ".SHORTDESC", "d"}, header_block("T", "A B", "d")},
        Case{"DottedLineIsSectionText",
             {".TYPE", ".AB", ".TITLE", ".T", ".SHORTDESC", ".d"},
             header_block(".T", ".AB", ".d")},
        Case{"TitleWithASpace", {".TITLE", "Apple pie"},
             "ERROR: recipe title cannot contain spaces"},
        Case{"TitleWithATabAndEmptyShortdesc",
             {".TYPE", "DS", ".TITLE", "A\tB", ".SHORTDESC", ""}, header_block("A\tB", "DS", "")},
        Case{"EmptyTitle", {".TYPE", "DS", ".TITLE", "", ".SHORTDESC", "d"},
             header_block("", "DS", "d")},
        Case{"ShortdescBeforeBothNamesType", {".SHORTDESC", "d"},
             "ERROR: .SHORTDESC encountered before .TYPE"},
        Case{"ShortdescBeforeTitle", {".TYPE", "DS", ".SHORTDESC", "d"},
             "ERROR: .SHORTDESC encountered before .TITLE"},
        Case{"ShortdescIsTheLastLine", {".TYPE", "DS", ".TITLE", "T", ".SHORTDESC"},
             "ERROR: mandatory section not present or incomplete"},
        Case{"NoShortdesc", {".TYPE", "DS", ".TITLE", "T", "body"},
             "ERROR: mandatory section not present or incomplete"},
        Case{"NoSectionsAtAll", {}, "ERROR: mandatory section not present or incomplete"},
        Case{"RepeatedSections",
             with_sections({".TITLE", "PIE", ".SHORTDESC", "Again", ".TYPE", "X"}),
             kHeader + header_block("PIE", "DS", "Again")},
        Case{"PercentSignsAreText",
             {".TYPE", "%s", ".TITLE", "50%", ".SHORTDESC", "%d%%"},
             header_block("50%", "%s", "%d%%")},
        Case{"EveryByteValuePasses",
             {".TYPE", std::string("\0\x81", 2), ".TITLE", "\xe9t\xe9", ".SHORTDESC",
              std::string("a\0\xff", 3), std::string("x\0\r\by", 5)},
             header_block("\xe9t\xe9", std::string("\0\x81", 2), std::string("a\0\xff", 3)) +
                 std::string("x\0\r\by\n", 6)}),
    CaseName());

TEST(SectionReader, TypeAndTitleDoNotCarryOverToTheNextRecipe) {
  ASSERT_EQ(translate(kSections), kHeader);
  EXPECT_EQ(translate({".SHORTDESC", "again"}), "ERROR: .SHORTDESC encountered before .TYPE");
  // With a type code given, the first check in take_shortdesc passes and the title check is
  // reached.
  EXPECT_EQ(translate({".TYPE", "DS", ".SHORTDESC", "again"}),
            "ERROR: .SHORTDESC encountered before .TITLE");
}

// A directive still waiting for its line when one recipe ends does not
// take the first line of the next.
TEST(SectionReader, RecipeStartsInTheBody) {
  // The trailing .TYPE leaves the reader waiting for a type code when the recipe ends.
  ASSERT_EQ(translate(with_sections({".TYPE"})), kHeader);
  // Were that state kept, "DS" would be swallowed as a type code and no body line written.
  EXPECT_EQ(translate_bytes("DS\r\n", false), "DS\n");
}

TEST(SectionReader, LongSectionLines) {
  // A type line is judged by its first bytes; a title or short description
  // of any length is taken whole.
  std::string long_text(100000, 'x');
  EXPECT_EQ(translate({".TYPE", long_text}), "ERROR: .TYPE code text is the wrong size");
  // Bold takes three bytes a character, so this page runs to about 600,000 bytes: 100,000 for each
  // plain title, 300,000 for the bold one and 100,000 for the description.
  EXPECT_EQ(translate({".TYPE", "DS", ".TITLE", long_text, ".SHORTDESC", long_text}),
            header_block(long_text, "DS", long_text));
}

}  // namespace
