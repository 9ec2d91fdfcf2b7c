/*
 * Checks the encoder against exact output bytes in code page 437, UTF-8 and Latin-1. One encoder
 * serves several calls in a row, so its count of unknown characters builds up until `take_unknown`
 * clears it.
 */
#include "import/output_text.h"

#include <gtest/gtest.h>

namespace {

// Code page 437 keeps what it has and writes the rest as near as ASCII
// allows; what is left is "?" and counted.
TEST(OutputText, Cp437KeepsWhatItHasAndTransliteratesTheRest) {
  OutputText out(Charset::kCp437);
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  for (const Case& c : {Case{"caf\u00E9 \u00BD \u00BC \u00B0 \u00F1", "caf\x82 \xAB \xAC \xF8 \xA4"},
                        Case{"\u2019\u201C\u201D \u2013\u2014 \u2026", "'\"\" -- ..."},
                        Case{"\u00BE \u2153 \u2044 \u0153", "3/4 1/3 / oe"},
                        Case{"\u00E3 \u00CA", "a E"}, Case{"plain", "plain"}})
    EXPECT_EQ(out.encode(c.utf8), c.cp437) << c.utf8;
  EXPECT_EQ(out.take_unknown(), 0u);
  EXPECT_EQ(out.encode("\u4E2D x"), "? x");
  EXPECT_EQ(out.take_unknown(), 1u);
}

TEST(OutputText, TitlesInUpperCaseWithTheCapitalsTheSetHas) {
  OutputText cp437(Charset::kCp437);
  // The literal is split because "\x90E" would be read as a single hex escape.
  EXPECT_EQ(cp437.encode_upper("cr\u00E8me br\u00FBl\u00E9e"), "CREME BRUL\x90" "E");
  EXPECT_EQ(cp437.encode_upper("f\u00EAte"), "FETE");
  OutputText utf8(Charset::kUtf8);
  EXPECT_EQ(utf8.encode_upper("f\u00EAte \u0153uf"), "F\u00CATE \u0152UF");
  OutputText latin1(Charset::kLatin1);
  EXPECT_EQ(latin1.encode("f\u00EAte \u2019"), "f\xEAte '");
}

}  // namespace
