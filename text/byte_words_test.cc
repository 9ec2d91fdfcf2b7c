#include "text/byte_words.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace {

// Bytes at the edges of every test: zero, around a blank, the letters,
// around DEL, and the high ones.
constexpr std::array<unsigned char, 12> kEdges = {0x00, 0x01, 0x1F, 0x20, 0x21, '\t',
                                                  'a',  0x7E, 0x7F, 0x80, 0xA0, 0xFF};

// Both members must state the same condition, once for a whole word and once for a single byte.
struct WordTest {
  const char* name;
  std::function<std::uint64_t(std::uint64_t)> marks;
  std::function<bool(unsigned char)> passes;
};

// Every word of letters with two edge bytes set at any two places: a
// borrow from a passing byte runs into the byte above it, which is where
// false marks come from.
template <class Check>
void for_each_word(Check check) {
  // 28 pairs of places times 144 pairs of edge values make 4032 words for each test.
  for (std::size_t first = 0; first < 8; ++first)
    for (std::size_t second = first + 1; second < 8; ++second)
      for (unsigned char a : kEdges)
        for (unsigned char b : kEdges) {
          std::string bytes(8, 'a');
          bytes[first] = static_cast<char>(a);
          bytes[second] = static_cast<char>(b);
          check(bytes);
        }
}

std::optional<std::size_t> first_passing(const std::string& bytes, const WordTest& test) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (test.passes(static_cast<unsigned char>(bytes[i]))) return i;
  return std::nullopt;
}

}  // namespace

TEST(ByteWords, TheLowestMarkIsTheFirstPassingByte) {
  const WordTest tests[] = {
      {"below a blank", [](std::uint64_t w) { return bytes_below(w, 0x20); },
       [](unsigned char c) { return c < 0x20; }},
      {"below 0x80", [](std::uint64_t w) { return bytes_below(w, 0x80); },
       [](unsigned char c) { return c < 0x80; }},
      {"a blank", [](std::uint64_t w) { return bytes_equal(w, ' '); },
       [](unsigned char c) { return c == ' '; }},
      {"a zero", [](std::uint64_t w) { return bytes_equal(w, '\0'); },
       [](unsigned char c) { return c == 0; }},
      {"0xFF", [](std::uint64_t w) { return bytes_equal(w, '\xFF'); },
       [](unsigned char c) { return c == 0xFF; }},
      {"a brace, as ASCII", [](std::uint64_t w) { return ascii_bytes_equal(w, '{'); },
       [](unsigned char c) { return c == '{'; }},
      {"a zero, as ASCII", [](std::uint64_t w) { return ascii_bytes_equal(w, '\0'); },
       [](unsigned char c) { return c == 0; }},
      {"a control", [](std::uint64_t w) { return control_bytes(w); },
       [](unsigned char c) { return c < 0x20 || c == 0x7F; }},
  };
  for (const WordTest& test : tests)
    for_each_word([&](const std::string& bytes) {
      const std::uint64_t marks = test.marks(load_word(bytes.data()));
      const std::optional<std::size_t> first = first_passing(bytes, test);
      ASSERT_EQ(marks != 0, first.has_value()) << test.name;
      if (first) {
        ASSERT_EQ(first_marked(marks), *first) << test.name;
      }
    });
}

TEST(ByteWords, PrintableAsciiIsBlankToTilde) {
  for_each_word([](const std::string& bytes) {
    bool printable = true;
    for (char c : bytes) printable &= c >= ' ' && c <= '~';
    ASSERT_EQ(is_printable_ascii(load_word(bytes.data())), printable);
  });
}

TEST(ByteWords, TheFirstByteLoadsLowest) {
  EXPECT_EQ(load_word("abcdefgh") & 0xFF, std::uint64_t{'a'});
  // 'c' is the third byte, so its mark is bit 23, and 23 / 8 gives 2.
  EXPECT_EQ(first_marked(bytes_equal(load_word("abcdefgh"), 'c')), 2u);
}

// The first marked byte is found at every place of texts of every length
// around a word's, whether it falls in a whole word or in the bytes after.
TEST(ByteWords, UnmarkedLengthFindsTheFirstMarkedByteInTextsOfAnyLength) {
  const std::string letters = "abcdefghijklmnopqr";
  const auto controls = [](std::uint64_t word) { return control_bytes(word); };
  for (std::size_t size = 0; size <= letters.size(); ++size) {
    const std::string text = letters.substr(0, size);
    EXPECT_EQ(unmarked_length(text, controls), size) << size;
    for (std::size_t at = 0; at < size; ++at)
      for (const char control : {'\0', '\x1f', '\x7f'}) {
        std::string marked = text;
        marked[at] = control;
        EXPECT_EQ(unmarked_length(marked, controls), at) << size << " " << at;
      }
  }
}

// A text is printable ASCII unless one byte of it, in a whole word or in
// the bytes after, is not.
TEST(ByteWords, PrintableAsciiTextOfAnyLength) {
  const std::string letters = " bcdefghijklmnopq~";
  for (std::size_t size = 0; size <= letters.size(); ++size) {
    const std::string text = letters.substr(0, size);
    EXPECT_TRUE(is_printable_ascii(std::string_view(text))) << size;
    for (std::size_t at = 0; at < size; ++at)
      for (const char other : {'\t', '\x7f', '\x80', '\xff'}) {
        std::string changed = text;
        changed[at] = other;
        EXPECT_FALSE(is_printable_ascii(std::string_view(changed))) << size << " " << at;
      }
  }
}
