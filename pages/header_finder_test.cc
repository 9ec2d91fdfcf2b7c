/*
 * Runs a table of small pages through HeaderFinder and compares the four header fields it returns
 * with those expected. Each page goes through a new finder twice, in one piece and then byte by
 * byte, so a result that depends on where the pieces split fails one of the passes.
 */
#include "pages/header_finder.h"

#include <gtest/gtest.h>

#include "tests/support/book_bytes.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kBlock = ".RH userbook APPLE-PIE DS \"date\" 1993\n" + bold("APPLE-PIE") +
                           "\nAPPLE-PIE - A simple pie{END}\n";

struct Case {
  const char* name;
  std::string page;
  // With no block found, the title expected here is still the page's first line, and the other two
  // texts are empty.
  PageHeader header;
  // GoogleTest finds this by argument-dependent lookup and prints the name in place of the
  // object's bytes.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class HeaderBlocks : public testing::TestWithParam<Case> {};

// The same header whether the page comes whole or a byte at a time.
TEST_P(HeaderBlocks, Found) {
  // The extra one keeps the step above zero for an empty page, which is never fed, so finish()
  // then runs on a finder that has seen nothing.
  for (std::size_t piece : {GetParam().page.size() + 1, std::size_t{1}}) {
    HeaderFinder finder;
    for (std::size_t at = 0; at < GetParam().page.size(); at += piece)
      finder.feed(std::string_view(GetParam().page).substr(at, piece));
    // Ends a last line that had no line feed, and moves the header out, so it is called once per
    // finder.
    PageHeader header = finder.finish();
    EXPECT_EQ(header.found, GetParam().header.found) << piece;
    EXPECT_EQ(header.title, GetParam().header.title) << piece;
    EXPECT_EQ(header.type_code, GetParam().header.type_code) << piece;
    EXPECT_EQ(header.shortdesc, GetParam().header.shortdesc) << piece;
  }
}

// Expected wherever kBlock comes first; a later block must not replace it.
const PageHeader kApplePie{true, "APPLE-PIE", "DS", "A simple pie"};

INSTANTIATE_TEST_SUITE_P(
    Pages, HeaderBlocks,
    testing::Values(
        Case{"AtTheStart", kBlock + "body\n", kApplePie},
        Case{"AfterBodyLinesAndBeforeAnother",
             "Before\n" + bold("Top") + "\n" + kBlock +
                 ".RH userbook OTHER X \"date\" 1993\n" + bold("OTHER") + "\nOTHER - 2{END}\n",
             kApplePie},
        Case{"WithoutTheLastLineFeed", kBlock.substr(0, kBlock.size() - 1), kApplePie},
        Case{"TypeCodeWithABlankAndEmptyTitle", ".RH userbook  A B \"date\" 1993\n\n - {END}\n",
             {true, "", "A B", ""}},
        Case{"NoBlockIsNamedByTheFirstLine", "Just a line\nmore\n", {false, "Just a line", "", ""}},
        Case{"EmptyPage", "", {false, "", "", ""}},
        Case{"RhLineWithoutTheRest", ".RH userbook T X \"date\" 1993\nno end\n",
             {false, ".RH userbook T X \"date\" 1993", "", ""}},
        Case{"TitleNotInBold",
             ".RH userbook T X \"date\" 1993\nT\nT - d{END}\n",
             {false, ".RH userbook T X \"date\" 1993", "", ""}},
        Case{"EndLineOfAnotherTitle",
             ".RH userbook T X \"date\" 1993\n" + bold("T") + "\nU - d{END}\n",
             {false, ".RH userbook T X \"date\" 1993", "", ""}},
        Case{"EndLineTooShort",
             ".RH userbook T X \"date\" 1993\n" + bold("T") + "\nT - {END\n",
             {false, ".RH userbook T X \"date\" 1993", "", ""}},
        Case{"ManyRhLinesWithNoEnd",
             [] {
               // 20000 lines of 15 bytes: from the third on, each line completes a candidate block
               // that must be turned down.
               std::string page;
               for (int i = 0; i < 20000; ++i) page += ".RH userbook x\n";
               return page;
             }(),
             {false, ".RH userbook x", "", ""}}),
    CaseName());

}  // namespace
