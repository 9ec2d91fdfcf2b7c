// trevano-view's modes run in-process on books written by the test.
#include "view/view_mode.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>

#include "tests/support/book_bytes.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"
#include "pages/book.h"

namespace {

// Runs the listing, the check and the HTML form on small books, and holds the usage text against
// the table of modes. A test that needs a book makes its work folder first, since the book files
// are written and opened by bare name. It then calls run_mode, which gives back output or failure
// as one string to compare.
void write_book(const std::vector<std::string>& pages) {
  write_file("BOOK.DAT", data_file(pages));
  write_file("BOOK.DEF", "name: Test Book\r\ncompressed: 0\r\n");
}

// Runs a mode; its output, or "ERROR: " and the message it fails with.
// `on_output` is called at each write, before it is kept.
std::string run_mode(int (*mode)(const Book&, const ViewRequest&, const ViewOutput&),
                     std::function<void()> on_output = {}) {
  std::string out;
  try {
    Book book("BOOK");
    // The hook comes before the append so that a test can change the files at a mode's first
    // write.
    ViewOutput output{[&](std::string_view text) {
                        if (on_output) on_output();
                        out.append(text);
                      },
                      [](std::string_view) {}, false, [&](std::string_view bytes) { out.append(bytes); }};
    // The request holds no page number or folder, so modes that need N or DIR can't be run through
    // here.
    mode(book, ViewRequest{"BOOK", {}, {}, {}}, output);
  } catch (const ViewError& error) {
    // Output written before the failure is dropped, leaving the message alone to compare.
    return std::string("ERROR: ") + error.what();
  }
  return out;
}

// The book is rewritten in place, to the same size, between the listing's
// two readings (its first write comes between them): a longer title, or
// the same bytes as two pages.
TEST(ViewModes, BookChangedBetweenTheReadingsIsAnError) {
  const std::string page = header_block("AB", "DS", std::string(12, 'd'));
  const std::string split = header_block("AB", "DS", "d");
  // The sizes must match for the rewrite to keep the file's length. A title character takes five
  // bytes, one in each plain line and three in bold, so two more are paid for by ten fewer 'd's.
  // In the second case the 4 leaves room for what another page adds to the file.
  for (const std::vector<std::string>& changed :
       {std::vector<std::string>{header_block("ABCD", "DS", std::string(2, 'd'))},
        std::vector<std::string>{split, std::string(page.size() - split.size() - 4, 'x')}}) {
    TempWorkDir work;
    write_book({page});
    bool rewritten = false;
    auto rewrite = [&] {
      if (!rewritten) write_book(changed);
      rewritten = true;
    };
    EXPECT_EQ(run_mode(list_pages, rewrite), "ERROR: BOOK.DAT changed while it was read");
  }
}

TEST(ViewModes, ListingCutsLongTitlesAndDescriptions) {
  TempWorkDir work;
  write_book({header_block(std::string(40, 'T'), "DS", std::string(70, 'd')),
              header_block("PIE", "SP", "short")});
  // A title fills 32 columns, 29 and "..." when cut, or "PIE" and 29 spaces. A description is cut
  // to 60, 57 and "...".
  EXPECT_EQ(run_mode(list_pages), "Test Book\n"
                                  "  1  " + std::string(29, 'T') + "...  DS  " +
                                      std::string(57, 'd') + "...\n"
                                  "  2  PIE" + std::string(29, ' ') + "  SP  short\n");
}

struct CheckCase {
  const char* name;
  std::string page;
  std::string fault;  // empty if the page is sound
  // Failures print the case's name instead of its page, which can run to 256 KB.
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class Check : public testing::TestWithParam<CheckCase> {};

// --check holds a page to what a recipe can give.
TEST_P(Check, HoldsEveryPageToWhatARecipeCanGive) {
  TempWorkDir work;
  write_book({header_block("PIE", "DS", "d"), GetParam().page});
  const std::string result = run_mode(check_book);
  // The first page is sound, so a fault must be laid to record 2. Matching the message's end tells
  // "page has no header block" from the longer fault that starts with the same words.
  if (GetParam().fault.empty())
    EXPECT_EQ(result, "ok: 2 pages\n");
  else
    EXPECT_THAT(result, testing::AllOf(testing::StartsWith("ERROR: BOOK.DAT: record 2 at byte "),
                                       testing::EndsWith(": " + GetParam().fault)));
}

// Between "TART - " and "{END}" this makes a line of 7 + 262136 + 5 = 262148 bytes, four over
// HeaderFinder::kLongestKeptLine, and the page must still pass.
const std::string kLongDescription(262136, 'd');

// "\x1a" "d" is two literals because "\x1ad" would be read as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Pages, Check,
    testing::Values(
        CheckCase{"Sound", header_block("TART", "DS", "d") + "body\n", ""},
        CheckCase{"LongShortDescription", header_block("TART", "DS", kLongDescription), ""},
        CheckCase{"TextBeforeABlockThatLooksLikeOne",
                  header_block("X", "ABCD", "d") + header_block("TART", "DS", "d"), ""},
        CheckCase{"NoBlock", "body\n", "page has no header block"},
        CheckCase{"TypeCodeOfSeven", header_block("TART", "ABCDEFG", "d"),
                  "page has no header block that a recipe can give"},
        CheckCase{"EmptyTypeCode", header_block("TART", "", "d"),
                  "page has no header block that a recipe can give"},
        CheckCase{"ShortDescriptionOfCtrlZ", header_block("TART", "DS", "\x1a" "d"),
                  "page has no header block that a recipe can give"},
        CheckCase{"ShortDescriptionOfADirective", header_block("TART", "DS", ".TYPE x"),
                  "page has no header block that a recipe can give"},
        CheckCase{"NoLastLineFeed", header_block("TART", "DS", "d") + "end",
                  "page does not end in a line feed"}),
    CaseName());

TEST(ViewModes, HtmlIsTheWholeBookEscaped) {
  TempWorkDir work;
  write_book({".RH userbook PIE<1> D&S \"date\" 1993\n" + bold("PIE<1>") +
                  "\nPIE<1> - \"Tom's\" pie{END}\n" + bold("Method") + "\n" +
                  underlined("a<b") + " & c\n",
              "Loose page\n"});
  const std::string html = run_mode(write_html);
  for (const char* expected :
       {"<title>Test Book</title>", "<h1>Test Book</h1>",
        "<a href=\"#page-1\">PIE&lt;1&gt;</a> &ndash; &quot;Tom&#39;s&quot; pie",
        "<h2>PIE&lt;1&gt; (D&amp;S)</h2>", "<b>Method</b>", "<u>a&lt;b</u> &amp; c",
        "<section id=\"page-2\">", "<a href=\"#page-2\">Loose page</a>"})
    EXPECT_NE(html.find(expected), std::string::npos) << expected << " in\n" << html;
  // Finding the escaped forms doesn't rule out a raw copy elsewhere, so this looks for one.
  EXPECT_EQ(html.find("<1>"), std::string::npos);
}

TEST(ViewModes, UsageHasALineForEveryMode) {
  const std::string usage = usage_text(view_command_line());
  for (const ViewMode& mode : view_modes())
    EXPECT_NE(usage.find(std::string(mode.option) + (mode.takes_charset ? " [--charset NAME] " : " ") +
                         std::string(mode.operands)),
              std::string::npos)
        << mode.option;
}

}  // namespace
