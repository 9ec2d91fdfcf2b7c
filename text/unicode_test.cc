#include "text/unicode.h"

#include <gtest/gtest.h>

namespace {

// Names are matched without case, with their usual other names.
TEST(Unicode, CharsetNames) {
  struct Case {
    const char* name;
    std::optional<Charset> charset;
  };
  for (const Case& c : {Case{"utf-8", Charset::kUtf8}, Case{"UTF-8", Charset::kUtf8},
                        Case{"utf8", Charset::kUtf8}, Case{"cp437", Charset::kCp437},
                        Case{"IBM437", Charset::kCp437}, Case{"cp1252", Charset::kCp1252},
                        Case{"Windows-1252", Charset::kCp1252}, Case{"latin1", Charset::kLatin1},
                        Case{"ISO-8859-1", Charset::kLatin1}, Case{"utf", std::nullopt},
                        Case{"utf-8x", std::nullopt}, Case{"", std::nullopt},
                        Case{"windows-125", std::nullopt}})
    EXPECT_EQ(charset_named(c.name), c.charset) << c.name;
}

// Bytes fed one at a time are judged as the whole would be; a sequence cut
// at the end is pending, not valid.
TEST(Unicode, Utf8ValidityWholeAndFed) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  for (const Case& c : {Case{"", true}, Case{"plain", true}, Case{"\xc3\xa9", true},
                        Case{"\xe2\x82\xac", true}, Case{"\xf0\x9f\x8d\xb0", true},
                        Case{"\xe9", false}, Case{"\xc3", false}, Case{"\xc0\xaf", false},
                        Case{"\xed\xa0\x80", false}, Case{"\xf5\x80\x80\x80", false},
                        // Across and at the edges of a run read sixteen bytes at a time.
                        Case{std::string(15, 'a') + "\xc3\xa9" + std::string(16, 'b'), true},
                        Case{std::string(16, 'a') + "\xc3", false},
                        Case{std::string(16, 'a') + "\xc3\xa9\xa9", false},
                        Case{std::string(31, 'a') + "\xe2\x82\xac", true},
                        Case{std::string(17, 'a') + "\xc1\xbf", false},
                        Case{"\xdf\xbf" + std::string(20, 'a') + "\xe2\x82", false}}) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
    Utf8Validator fed;
    for (char byte : c.bytes) fed.feed(byte);
    EXPECT_EQ(fed.valid(), c.valid) << c.bytes;
  }
  Utf8Validator cut;
  cut.feed('\xe2');
  EXPECT_TRUE(cut.pending());
  EXPECT_FALSE(cut.failed());
}

// Width counts characters, and a cut never splits one.
TEST(Unicode, WidthAndCutInCharacters) {
  const std::string e_acute = "\xc3\xa9", euro = "\xe2\x82\xac";
  EXPECT_EQ(utf8_width(""), 0u);
  EXPECT_EQ(utf8_width("caf" + e_acute + " " + euro), 6u);
  EXPECT_EQ(utf8_prefix_bytes(e_acute + euro + "x", 0), 0u);
  EXPECT_EQ(utf8_prefix_bytes(e_acute + euro + "x", 2), 5u);
  EXPECT_EQ(utf8_prefix_bytes(e_acute + euro + "x", 9), 6u);
}

// Text written in pieces to a Windows console is converted a whole
// character at a time: a character cut at the end of a piece waits.
TEST(Unicode, WholeCharactersLeaveACutOneForLater) {
  const std::string e_acute = "\xc3\xa9", euro = "\xe2\x82\xac", note = "\xf0\x9d\x85\x9e";
  struct Case {
    std::string text;
    std::size_t whole;
  };
  for (const Case& c : {Case{"", 0}, Case{"abc", 3}, Case{"a" + e_acute, 3},
                        Case{"a" + e_acute.substr(0, 1), 1}, Case{euro, 3},
                        Case{"x" + euro.substr(0, 2), 1}, Case{note, 4},
                        Case{"y" + note.substr(0, 3), 1}, Case{"\x80\x80", 2}})
    EXPECT_EQ(whole_characters(c.text), c.whole) << c.text;
}

// Every 8-bit set reads a byte as its character; UTF-8 reads a lone high
// byte as U+FFFD, and the sets write back what they hold.
TEST(Unicode, EightBitSets) {
  EXPECT_EQ(code_page_character(0x82, Charset::kCp437), U'\u00E9');
  EXPECT_EQ(code_page_character(0x80, Charset::kCp1252), U'\u20AC');
  EXPECT_EQ(code_page_character(0xE9, Charset::kLatin1), U'\u00E9');
  EXPECT_EQ(code_page_character(0xE9, Charset::kUtf8), kReplacementCharacter);
  EXPECT_EQ(code_page_byte(U'\u00E9', Charset::kCp437), 0x82);
  EXPECT_EQ(code_page_byte(U'\u20AC', Charset::kLatin1), std::nullopt);
  EXPECT_EQ(code_page_byte(U'\u00E9', Charset::kUtf8), std::nullopt);
}

// Each byte a set defines is the byte of its character, found back by the
// reverse table; a byte it leaves undefined (U+FFFD) is no character's.
TEST(Unicode, EveryByteOfASetWrittenBack) {
  for (const Charset page : {Charset::kCp437, Charset::kCp1252, Charset::kLatin1})
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
      const char32_t code = code_page_character(static_cast<unsigned char>(byte), page);
      const std::optional<unsigned char> back = code_page_byte(code, page);
      if (code == kReplacementCharacter) EXPECT_EQ(back, std::nullopt) << byte;
      else EXPECT_EQ(back, byte) << byte;
    }
  EXPECT_EQ(code_page_byte(U'\u2500', Charset::kCp437), 0xC4);
  EXPECT_EQ(code_page_byte(U'\u2500', Charset::kCp1252), std::nullopt);
  EXPECT_EQ(code_page_byte(kReplacementCharacter, Charset::kCp437), std::nullopt);
}

}  // namespace
