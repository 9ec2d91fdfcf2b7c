#include "text/clean_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// UTF-8 is kept; other bytes are read in the code page, each alike:
// whitespace controls part words, a no-break space is a blank, and other
// controls, C0 or C1, are left out and counted.
TEST(CleanText, ReadsUtf8AndCodePagesAlike) {
  struct Case {
    std::string bytes;
    Charset page;
    std::string text;
    std::size_t dropped;
  };
  const Case cases[] = {
      {"caf\xC3\xA9\tau\xC2\xA0lait", Charset::kCp437, "caf\xC3\xA9 au lait", 0},
      {"a\xC2\x85" "b\x07", Charset::kCp437, "ab", 2},
      {"caf\x82\tcr\x8Ame", Charset::kCp437, "caf\xC3\xA9 cr\xC3\xA8me", 0},
      {"\xFF" "a\x1B", Charset::kCp437, " a", 1},
      {"caf\xE9\xA0" "b\x85\r", Charset::kLatin1, "caf\xC3\xA9 b ", 1},
      {"\x93q\x94\x81", Charset::kCp1252, "\xE2\x80\x9Cq\xE2\x80\x9D\xEF\xBF\xBD", 0},
      // Long runs, with what is not printable ASCII inside eight bytes and
      // on their edges.
      {"abc\x7F" "defghijk\x01lmnopqrs\xC2\xA0tuvwxyz\xC3\xA9", Charset::kCp437,
       "abcdefghijklmnopqrs tuvwxyz\xC3\xA9", 2},
      {"abcdefgh\x82ijklmnop~\x1F", Charset::kCp437, "abcdefgh\xC3\xA9ijklmnop~", 1},
      // Told UTF-8 or not by the bytes after the printable ASCII they
      // begin with, if any.
      {"", Charset::kCp437, "", 0},
      {"1 1/2 c  Flour, sifted", Charset::kCp437, "1 1/2 c  Flour, sifted", 0},
      {"abcdefghij\xC3", Charset::kCp437, "abcdefghij\xE2\x94\x9C", 0},
      {"abcdefghi\xC2\x85z\xC3\xA9", Charset::kCp437, "abcdefghiz\xC3\xA9", 1},
  };
  for (const Case& one : cases) {
    std::size_t dropped = 0;
    EXPECT_EQ(clean_text(one.bytes, one.page, dropped), one.text) << one.bytes;
    EXPECT_EQ(dropped, one.dropped) << one.bytes;
  }
}

}  // namespace
