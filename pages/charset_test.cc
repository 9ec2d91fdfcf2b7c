/*
 * Checks that one accented letter, encoded in three charsets, comes out as the same two UTF-8
 * bytes, and that an escape byte becomes U+FFFD.
 */
#include "pages/charset.h"

#include <gtest/gtest.h>

namespace {

TEST(Charsets, DecodesOneCharacter) {
  std::string out;
  append_character("\x82", Charset::kCp437, out);
  append_character("\xe9", Charset::kLatin1, out);
  append_character("\xc3\xa9", Charset::kUtf8, out);
  append_character("\x1b", Charset::kLatin1, out);
  EXPECT_EQ(out, "\xc3\xa9\xc3\xa9\xc3\xa9\xef\xbf\xbd");
  EXPECT_EQ(character_length("\xc3\xa9", Charset::kUtf8), 2u);
  EXPECT_EQ(character_length("\xc3\xa9", Charset::kCp437), 1u);
}

}  // namespace
