#include "import/field_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/html_text.h"

namespace {

// A plain line is one that the tidying gives back as it is: so it is
// taken where it stands, and never looked through again.
TEST(FieldText, APlainLineIsTheTextTidyingGivesBack) {
  struct Case {
    std::string text;
    bool plain;
  };
  const Case cases[] = {
      {"Preheat the oven to 200 C.", true},
      {"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e, \xC2\xBD cup", true},  // U+00BD leads with 0xC2 too
      {"A step that runs on past eight bytes a word, one blank apart.", true},
      {"", false},
      {" leading blank", false},
      {"trailing blank ", false},
      {"two  blanks", false},
      {"twelve bytes  then two", false},  // across the edge of a word
      {"line\nbreak", false},
      {"a\tb", false},
      {"no\xC2\xA0" "break", false},
      {"C1 \xC2\x85 control", false},
      {"<b>bold</b>", false},
      {"fish &amp; chips", false},
      {"stray \xFF byte", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_plain_line(c.text), c.plain) << c.text;
    if (c.plain) {
      EXPECT_EQ(tidy_text(html_text(c.text)), c.text) << c.text;
      EXPECT_EQ(one_line(c.text), c.text) << c.text;
    }
  }
}

TEST(FieldText, LinesSqueezedAndParagraphsKept) {
  struct Case {
    std::string text, tidied, one_line;
  };
  const Case cases[] = {
      {"  a  b \n\n\n c\td \n", "a b\n\nc d", "a b c d"},
      {"x\x01y\x7Fz\n \ny", "xyz\n\ny", "xyz y"},
      {"\n\n", "", ""},
      {"one\ntwo", "one\ntwo", "one two"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tidy_text(c.text), c.tidied) << c.text;
    EXPECT_EQ(one_line(tidy_text(c.text)), c.one_line) << c.text;
  }
}

// The start of a text made one line is the start of the whole made one
// line, made of no more of it than it takes.
TEST(FieldText, OneLineStartIsTheStartOfOneLine) {
  const std::string text = "Heat the\n  oil\n\nin a pan, then add the onions and stir.";
  const std::string whole = one_line(text);
  for (std::size_t length : {0u, 1u, 8u, 9u, 12u, 40u, 200u})
    EXPECT_EQ(one_line_start(text, length), whole.substr(0, length)) << length;
}

TEST(FieldText, PartsBetweenSeparators) {
  EXPECT_EQ(parts_of(" a \n\n b\n \nc ", "\n"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(parts_of("one\n\ntwo\nlines", "\n\n"), (std::vector<std::string>{"one", "two\nlines"}));
  EXPECT_TRUE(parts_of("  ", "\n").empty());
}

}  // namespace
