/*
 * Checks that what a SourceWriter writes translates back to the page meant. The parameterized
 * cases each add a body after one shared header block, and the translated page is compared with
 * that header's page text plus the case's own. Further tests put the translator's token table
 * through both writing modes, compare written source byte for byte, and try header blocks that
 * must be refused. The last test calls control_free_length directly, with no writer.
 */
#include "translate/source_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/book_bytes.h"
#include "tests/support/case_name.h"
#include "translate/body_markup.h"
#include "translate/translate.h"

namespace {

// A change to the title, type or description here must be made in kPieHeader too, which spells out
// the page text this header translates to.
const PageHeader kPie{true, "PIE", "DS", "A pie"};
const std::string kPieHeader =
    ".RH userbook PIE DS \"date\" 1993\n" + bold("PIE") + "\nPIE - A pie{END}\n";

struct Case {
  const char* name;
  // Runs once the header block is written, so a case adds only body. Some cases also hold
  // expectations about what a call returns.
  std::function<void(SourceWriter&)> write;
  std::string page_after_header;  // what the page shows after the header block
  // GoogleTest finds this by argument-dependent lookup and prints a case by its name instead of
  // its raw bytes.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class TextMode : public testing::TestWithParam<Case> {};

// Text from outside becomes exactly the page meant, and the checker finds
// nothing to warn of in the source.
TEST_P(TextMode, TranslatesToThePageMeantWithNoFinding) {
  SourceWriter source(SourceWriter::Mode::kText);
  ASSERT_TRUE(source.header_block(kPie));
  GetParam().write(source);
  // `true` asks for warnings as well, so the loop below fails on a warning just as on an error.
  const Translation translation = translate_in_memory(source.source(), true);
  ASSERT_TRUE(translation.read);
  // ADD_FAILURE does not end the test: every finding is listed, and the page is still compared.
  for (const Diagnostic& found : translation.findings)
    ADD_FAILURE() << found.line << ": " << found.message << "\nin\n" << source.source();
  EXPECT_EQ(translation.page, kPieHeader + GetParam().page_after_header) << source.source();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TextMode,
    testing::Values(
        Case{"PlainLine", [](SourceWriter& s) { s.text_line("Bake it."); }, "Bake it.\n"},
        Case{"LineBeginningWithADot", [](SourceWriter& s) { s.text_line(".5 cup cream"); },
             ".5 cup cream\n"},
        Case{"LinesThatLookLikeDirectives",
             [](SourceWriter& s) {
               s.text_line(".TYPE");
               s.text_line(".SHORTDESC x");
               s.text_line("...and serve");
             },
             ".TYPE\n.SHORTDESC x\n...and serve\n"},
        Case{"TokensAsText", [](SourceWriter& s) { s.text_line("a \\IT{b} {IG} c\\"); },
             "a \\IT{b} {IG} c\\\n"},
        Case{"ReaderMarkersNeverReachThePage",
             [](SourceWriter& s) { s.text_line("{TAB} and {END}"); },
             "{" + underlined("T") + "AB} and {" + underlined("E") + "ND}\n"},
        Case{"ControlCharactersDropped",
             [](SourceWriter& s) { s.text_line(std::string("a\bb\x1a" "c\td\x7f", 8)); },
             "abcd\n"},
        Case{"LineBeginningWithCtrlZ", [](SourceWriter& s) { s.text_line("\x1a" "x"); }, "x\n"},
        Case{"Heading", [](SourceWriter& s) { EXPECT_TRUE(s.heading("Method")); },
             bold("Method") + "\n"},
        Case{"HeadingThatWouldBeADirectiveIsRefused",
             [](SourceWriter& s) {
               // A refused heading must also leave nothing behind, hence the empty page expected
               // after the header.
               EXPECT_FALSE(s.heading("TITLE"));
               EXPECT_FALSE(s.heading(""));
             },
             ""},
        Case{"Ingredient", [](SourceWriter& s) { s.ingredient("1 1/2 cups", "flour, sifted"); },
             "1 1/2 cups{TAB}" + underlined("flour, sifted") + "\n"},
        Case{"IngredientWithNoAmount", [](SourceWriter& s) { s.ingredient("", "salt {END}"); },
             "{TAB}" + underlined("salt {END}") + "\n"},
        Case{"AmountEndingInASpanTokensStart",
             [](SourceWriter& s) { s.ingredient("2 \\IT", "eggs"); },
             "2 \\IT{TAB}" + underlined("eggs") + "\n"},
        Case{"UnderlinedTextWithBraces",
             [](SourceWriter& s) {
               s.plain("see ");
               // A closing brace comes out plain between two underlined runs, while an opening
               // brace stays inside its run: a}b{c gives a underlined, } plain, then b{c
               // underlined.
               s.underlined("a}b{c");
               s.end_line();
             },
             "see " + underlined("a") + "}" + underlined("b{c") + "\n"},
        Case{"PlainTextInPieces",
             [](SourceWriter& s) {
               s.plain(".a ");
               // The token {IG} is split over two calls, so neither piece shows it alone; it must
               // still reach the page as text.
               s.plain("{I");
               s.plain("G} b ");
               // The control byte is dropped, and \IT then stands right before the markup for c,
               // with which it must not join.
               s.plain("\x01\\IT");
               s.underlined("c");
               s.end_line();
             },
             ".a {IG} b \\IT" + underlined("c") + "\n"},
        Case{"PlainTextBeforeABraceMakesNoTokenWithIt",
             [](SourceWriter& s) {
               // The underlined text begins with a brace that is shown plain, so it lands right
               // after {IG and would complete the token.
               s.plain("a {IG");
               s.underlined("}b");
               s.end_line();
             },
             "a {IG}" + underlined("b") + "\n"}),
    CaseName());

// Every inline token of the translator's table, written as text in either
// mode, comes back from translation as the same text: alone, doubled, at
// either end of a line, and cut anywhere with markup right after it.
TEST(SourceWriter, EveryTokenWrittenAsTextComesBackAsText) {
  for (SourceWriter::Mode mode : {SourceWriter::Mode::kText, SourceWriter::Mode::kExact})
    for (const BodyToken& token : body_tokens()) {
      const std::string text(token.text);
      SourceWriter source(mode);
      ASSERT_TRUE(source.header_block(kPie));
      // The expected page grows in step with the source: each line written below has its
      // counterpart appended here.
      std::string page = kPieHeader;
      source.text_line(text + "a" + text + text);
      page += text + "a" + text + text + "\n";
      // For {IG} the cuts are {, {I, {IG and the whole token, each followed once by a tab tail and
      // once by underlined text.
      for (std::size_t cut = 1; cut <= text.size(); ++cut) {
        const std::string start = "a" + text.substr(0, cut);
        source.plain(start);
        source.tab_tail("x");
        source.end_line();
        source.plain(start);
        source.underlined("y");
        source.end_line();
        page += start + "{TAB}" + underlined("x") + "\n" + start + underlined("y") + "\n";
      }
      const Translation translation = translate_in_memory(source.source(), true);
      EXPECT_EQ(translation.findings.size(), 0u) << source.source();
      EXPECT_EQ(translation.page, page) << token.text << " in\n" << source.source();
    }
}

TEST(SourceWriter, HeaderBlocksNoRecipeCanGiveAreRefused) {
  // Each header spoils one field: an empty type, a type of four letters, a title with a space,
  // then descriptions that begin with a directive, hold a reader marker or hold a backspace.
  for (const PageHeader& header :
       {PageHeader{true, "PIE", "", "d"}, PageHeader{true, "PIE", "ABCD", "d"},
        PageHeader{true, "APPLE PIE", "DS", "d"}, PageHeader{true, "PIE", "DS", ".TITLE x"},
        PageHeader{true, "PIE", "DS", "a {END} b"}, PageHeader{true, "PIE", "DS", "a\bb"}}) {
    SourceWriter source(SourceWriter::Mode::kText);
    EXPECT_FALSE(source.header_block(header)) << header.title << "|" << header.shortdesc;
    // Refusal is all or nothing: no directive of the block may have been written.
    EXPECT_EQ(source.source(), "");
  }
}

TEST(SourceWriter, SecondBlockGivesOnlyWhatChanged) {
  SourceWriter source(SourceWriter::Mode::kExact);
  ASSERT_TRUE(source.header_block(kPie));
  // Type and title repeat the first block's, so only the description is written again.
  ASSERT_TRUE(source.header_block({true, "PIE", "DS", "Again"}));
  EXPECT_EQ(source.source(), ".TYPE\r\nDS\r\n.TITLE\r\nPIE\r\n.SHORTDESC\r\nA pie\r\n"
                             ".SHORTDESC\r\nAgain\r\n");
}

}  // namespace

// The first control character is found wherever it stands in the words
// read eight bytes at a time, past bytes of 0x80 and up, and after one
// that a borrow could make look like another.
TEST(ControlFreeLength, FindsTheFirstControlCharacter) {
  const struct {
    std::string text;
    // The count of bytes before the first control character, or the whole size where there is
    // none, as with the 12 bytes that include 0xff and 0x80. Places 7 and 8 fall on either side of
    // the first eight-byte word's end, and 15 is the last byte of the second. A tab counts as a
    // control character here.
    std::size_t length;
  } cases[] = {
      {"", 0},
      {"plain text, no control", 22},
      {"\x01" "abc", 0},
      {"abcdefg\x1f", 7},
      {"abcdefgh\x7f", 8},
      {"abcdefghijklmno\t", 15},
      {"caf\xc3\xa9 \xff\x80 \x20~\x7e", 12},
      {std::string("ab\0\x01" "cdefgh", 10), 2},
      {"\x80\x9f\xa0\xfe\x7f", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(control_free_length(c.text), c.length) << c.text;
}
