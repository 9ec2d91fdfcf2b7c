/*
 * Checks that only the 26 ASCII letters are folded: the bytes of É and é stay different, and so do
 * punctuation characters that lie 32 apart just as a capital and its small letter do.
 */
#include "text/ascii_case.h"

#include <gtest/gtest.h>

TEST(AsciiCase, LowersOnlyAsciiLetters) {
  EXPECT_EQ(lower_ascii("Crème BRÛLÉE @[Z]"), "crème brÛlÉe @[z]");
}

TEST(AsciiCase, ComparesWithoutCase) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"LocalHost:8080", "localhost:8080", true},
      {"Title", "TITLE", true},
      {"", "", true},
      {"Title", "Titles", false},
      // '@' and '`' lie just before 'A' and just after 'Z' + 6: not letters.
      {"@", "`", false},
      {"[", "{", false},
      {"É", "é", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(equals_ignoring_case(c.a, c.b), c.same) << c.a << " / " << c.b;
}
