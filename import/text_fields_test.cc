#include "import/text_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs of blanks become one, at either end none; other whitespace stays.
// Squeezed in place or appended to another text alike.
TEST(TextFields, SqueezedKeepsOneBlankOfEachRun) {
  struct Case {
    std::string text, squeezed;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"flour", "flour"},
      {"  1 cup   flour  ", "1 cup flour"},
      {"a b  c   d    e", "a b c d e"},
      {"a\t\tb ", "a\t\tb"},
      {" x", "x"},
      {"x  ", "x"},
      {"x ", "x"},
      // Runs found eight bytes at a time: across two words, at a word's
      // start, and past a blank before '!', which a byte test can mistake
      // for a second blank.
      {"abcdefg  hij", "abcdefg hij"},
      {"01234567  x", "01234567 x"},
      {"a !b !c !d !e !f  g", "a !b !c !d !e !f g"},
      {"one two three four five six seven", "one two three four five six seven"},
      {"one two three four five six seven    eight", "one two three four five six seven eight"},
  };
  for (const Case& one : cases) {
    EXPECT_EQ(squeezed(one.text), one.squeezed) << "[" << one.text << "]";
    // Appended to a text that ends in a blank, the same is added.
    std::string joined = "so far ";
    append_squeezed(joined, one.text);
    EXPECT_EQ(joined, "so far " + one.squeezed) << "[" << one.text << "]";
  }
}

}  // namespace
