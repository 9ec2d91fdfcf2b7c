/*
 * Checks the two readings that page display rests on: overstruck bytes turned into styled ones,
 * and the header that names a page. Styled lines are compared through shown(), which writes the
 * styles as visible marks.
 */
#include "view/page_text.h"

#include <gtest/gtest.h>

#include "tests/support/book_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

// The styled bytes as text: bold in [brackets], underlined in _underscores_.
std::string shown(const StyledLine& line) {
  std::string out;
  Style current = Style::kPlain;
  // Also called after the loop, since a style that lasts to the end of the line has no later
  // change to close it.
  auto close = [&] {
    if (current == Style::kBold) out += ']';
    if (current == Style::kUnderline) out += '_';
  };
  for (const StyledByte& b : line) {
    if (b.style != current) {
      close();
      current = b.style;
      if (current == Style::kBold) out += '[';
      if (current == Style::kUnderline) out += '_';
    }
    out += b.byte;
  }
  close();
  return out;
}

TEST(Overstrike, ReadsBoldAndUnderline) {
  EXPECT_EQ(shown(remove_overstrike("Mix " + underlined("well") + " now")), "Mix _well_ now");
  EXPECT_EQ(shown(remove_overstrike(bold("Method"))), "[Method]");
  // The middle underscore is struck over itself, which could be bold too; it counts as underlined
  // because the byte before it is. In bold("_x") nothing underlined comes before, so it is bold.
  EXPECT_EQ(shown(remove_overstrike("2{TAB}" + underlined("a_b"))), "2{TAB}_a_b_");
  EXPECT_EQ(shown(remove_overstrike(bold("_x"))), "[_x]");
  EXPECT_EQ(shown(remove_overstrike("a\bb")), "a\bb");  // not an overstrike
  EXPECT_EQ(shown(remove_overstrike("x\b")), "x\b");
  EXPECT_EQ(shown(remove_overstrike("")), "");
}

TEST(PageHeader, FromTheFirstHeaderBlock) {
  std::string page = "Before\n.RH userbook APPLE-PIE DS \"date\" 1993\n" + bold("APPLE-PIE") +
                     "\nAPPLE-PIE - A simple pie{END}\nbody\n"
                     ".RH userbook OTHER X \"date\" 1993\nOTHER - Second{END}\n";
  PageHeader header = read_header(page);
  EXPECT_EQ(header.title, "APPLE-PIE");
  EXPECT_EQ(header.type_code, "DS");
  EXPECT_EQ(header.shortdesc, "A simple pie");
  EXPECT_TRUE(has_header_block(page));
}

// The two blanks after userbook enclose an empty title, so what follows, blank included, is the
// type code.
TEST(PageHeader, TypeCodeWithABlankAndEmptyTitle) {
  PageHeader header = read_header(".RH userbook  A B \"date\" 1993\n\n - {END}\n");
  EXPECT_EQ(header.title, "");
  EXPECT_EQ(header.type_code, "A B");
  EXPECT_EQ(header.shortdesc, "");
}

// The second page starts like a header but its block is never completed, so its whole .RH line
// becomes the title.
TEST(PageHeader, PageWithoutOneIsNamedByItsFirstLine) {
  for (const char* page : {"Just a line\nmore\n", ".RH userbook T X \"date\" 1993\nno end\n"}) {
    EXPECT_FALSE(has_header_block(page)) << page;
    EXPECT_EQ(read_header(page).title, std::string(page).substr(0, std::string(page).find('\n')));
  }
  EXPECT_FALSE(has_header_block(""));
}

}  // namespace
