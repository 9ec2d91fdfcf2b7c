/*
 * Checks the translation of single body lines from end to end, and the token table behind it. The
 * table of cases runs each line through translate_bytes and compares the page text, with
 * underlined() building the expected overstrike; the error test expects the fault's message in
 * place of page text. The last two tests walk body_tokens() itself, so a token added there is
 * tested without a new case here.
 */
#include "translate/body_markup.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/fatal.h"
#include "tests/support/book_bytes.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/translate_bytes.h"

namespace {

struct Case {
  const char* name;
  std::string line;
  std::string expected;  // without the final line feed
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class BodyMarkup : public testing::TestWithParam<Case> {};

TEST_P(BodyMarkup, TranslatesLine) {
  EXPECT_EQ(translate_bytes(GetParam().line + "\r\n", false), GetParam().expected + "\n");
}

// The first closing brace ends a span even when it belongs to a tab marker: \IT{a{IG}b} gives a{IG
// underlined, then b} plain. Strings holding a NUL pass their length, or they would stop at it.
// Runs of 70000 bytes exceed the reader's 65536-byte capacity, so plain text, span and tail each
// go on across a refill.
INSTANTIATE_TEST_SUITE_P(
    Lines, BodyMarkup,
    testing::Values(
        Case{"Empty", "", ""},
        Case{"Plain", "Bake for 20 minutes.", "Bake for 20 minutes."},
        Case{"SpanInTheMiddle", "Mix \\IT{well} now", "Mix " + underlined("well") + " now"},
        Case{"EmptySpan", "a\\IT{}b", "ab"},
        Case{"TabTail", "2 cups{IG}sifted flour", "2 cups{TAB}" + underlined("sifted flour")},
        Case{"LineEndsInTabMarker", "Salt{IG}", "Salt{TAB}"},
        Case{"TabMarkerWithoutBrace", "a{IG b", "a{IG b"},
        Case{"SpanClosedByTheMarkersBrace", "\\IT{a{IG}b}", underlined("a{IG") + "b}"},
        Case{"SpanTokenInsideASpan", "\\IT{x\\IT{y}z}", underlined("x\\IT{y") + "z}"},
        Case{"MarkupAgainAfterASpan", "\\IT{a}{IG}b", underlined("a") + "{TAB}" + underlined("b")},
        Case{"TwoSpans", "\\IT{a} and \\IT{b}", underlined("a") + " and " + underlined("b")},
        Case{"NoMarkupAfterTheTabMarker", "{IG}x\\IT{y}", "{TAB}" + underlined("x\\IT{y}")},
        Case{"LowerCaseTokensArePlain", "\\it{a} {ig}b", "\\it{a} {ig}b"},
        Case{"LoneBraces", "} { {} \\ \\I \\IT", "} { {} \\ \\I \\IT"},
        Case{"EveryByteUnderlinedOnItsOwn", std::string("\\IT{\t\b\r\0\xe9 }", 11),
             underlined(std::string("\t\b\r\0\xe9 ", 6))},
        Case{"LongLineWithEveryState",
             std::string(70000, 'a') + "\\IT{" + std::string(70000, 'b') + "}" +
                 std::string(70000, 'c') + "{IG}" + std::string(70000, 'd'),
             std::string(70000, 'a') + underlined(std::string(70000, 'b')) +
                 std::string(70000, 'c') + "{TAB}" + underlined(std::string(70000, 'd'))},
        Case{"ControlBytesInPlainText", std::string("a\tb\rc\0d\xff", 8),
             std::string("a\tb\rc\0d\xff", 8)}),
    CaseName());

// The last line ends in two carriage returns: the reader takes off one, and the other is span text
// that closes nothing.
TEST(BodyMarkupErrors, SpanLeftOpen) {
  for (const char* line : {"\\IT{abc", "text \\IT{", "\\IT{a}\\IT{b", "\\IT{a\r"})
    EXPECT_EQ(translate_bytes(std::string(line) + "\r\n", false),
              "ERROR: '}' missing (must be on same line as '{')")
        << line;
}

// The plain-text scan stops at the first byte of every token of the table,
// wherever it stands in the scanned word, so no token can be passed over.
TEST(BodyMarkupTokens, PlainScanStopsAtEveryTokensFirstByte) {
  // With an empty table the loop below would pass without checking anything.
  ASSERT_FALSE(body_tokens().empty());
  for (const BodyToken& token : body_tokens()) {
    for (std::size_t at = 0; at < 20; ++at) {
      std::string text = std::string(at, 'a') + std::string(token.text) + std::string(20, 'b');
      EXPECT_EQ(plain_run(text), at) << token.text << " at " << at;
    }
  }
  EXPECT_EQ(plain_run(std::string(40, 'a')), 40u);
}

// Each token of the table is recognised where it stands in a line.
TEST(BodyMarkupTokens, EveryTokenOfTheTableIsReached) {
  for (const BodyToken& token : body_tokens()) {
    // The brace closes a span token; after a tab marker it is mere text. A token passed over would
    // be copied unchanged, and the output would equal the input.
    const std::string line = "x" + std::string(token.text) + "y}";
    EXPECT_NE(translate_bytes(line + "\r\n", false), line + "\n") << token.text;
  }
}

}  // namespace
