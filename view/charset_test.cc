/*
 * Checks charset lookup by name, UTF-8 validation and the decoding of single characters, on small
 * literal inputs.
 */
#include "view/charset.h"

#include <gtest/gtest.h>

namespace {

TEST(Charsets, Names) {
  EXPECT_EQ(charset_named("utf-8"), Charset::kUtf8);
  EXPECT_EQ(charset_named("cp437"), Charset::kCp437);
  EXPECT_EQ(charset_named("latin1"), Charset::kLatin1);
  EXPECT_EQ(charset_named("UTF8"), std::nullopt);
}

TEST(Charsets, Utf8Validity) {
  for (const char* valid : {"", "plain", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8d\xb0"})
    EXPECT_TRUE(is_valid_utf8(valid)) << valid;
  // In order: a three-byte lead alone, a two-byte lead alone, an overlong form, the surrogate
  // D800, and a lead above F4.
  for (const char* invalid : {"\xe9", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf5\x80\x80\x80"})
    EXPECT_FALSE(is_valid_utf8(invalid)) << invalid;
}

TEST(Charsets, DecodesOneCharacter) {
  std::string out;
  append_character("\x82", Charset::kCp437, out);
  append_character("\xe9", Charset::kLatin1, out);
  append_character("\xc3\xa9", Charset::kUtf8, out);
  append_character("\x1b", Charset::kLatin1, out);
  // The calls append to one string: the same letter from three charsets, then U+FFFD in place of
  // the escape control.
  EXPECT_EQ(out, "\xc3\xa9\xc3\xa9\xc3\xa9\xef\xbf\xbd");
  EXPECT_EQ(character_length("\xc3\xa9", Charset::kUtf8), 2u);
  EXPECT_EQ(character_length("\xc3\xa9", Charset::kCp437), 1u);
}

}  // namespace
