#include "import/text_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs of blanks become one, at either end none; other whitespace stays.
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
  };
  for (const Case& one : cases) EXPECT_EQ(squeezed(one.text), one.squeezed) << "[" << one.text << "]";
}

}  // namespace
