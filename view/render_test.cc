/*
 * Checks page layout from stored bytes to finished text: a test builds a page, hands it to
 * render_page and compares the plain or terminal form with the exact string expected. The plain
 * cases are rows of a table, each run as a test of its own. Styles are dropped from plain text, so
 * a separate test covers the terminal escapes.
 */
#include "view/render.h"

#include <gtest/gtest.h>

#include "tests/support/book_bytes.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

namespace {

struct Case {
  const char* name;
  std::string page;
  std::optional<Charset> charset;
  std::string plain;
  // GoogleTest finds this by argument-dependent lookup and names a failing case by it instead of
  // dumping the object.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class RenderPlain : public testing::TestWithParam<Case> {};

TEST_P(RenderPlain, ShowsPage) {
  EXPECT_EQ(to_plain_text(render_page(GetParam().page, GetParam().charset)), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RenderPlain,
    testing::Values(
        Case{"HeaderAndMarkers",
             ".RH userbook PIE DS \"date\" 1993\n" + bold("PIE") + "\nPIE - Pie{END}\n2{TAB}" +
                 underlined("eggs") + "\n",
             std::nullopt, "PIE (DS)\nPIE\nPIE - Pie\n2\teggs\n"},
        Case{"UnderlinedMarkerTextIsText", underlined("{TAB}") + "\n", std::nullopt, "{TAB}\n"},
        Case{"Utf8StruckByteByByte", underlined("cr\xc3\xa8me") + "\n", std::nullopt,
             "cr\xc3\xa8me\n"},
        Case{"Cp437WhenNotUtf8", "caf\x82 \xe1\n", std::nullopt, "caf\xc3\xa9 \xc3\x9f\n"},
        Case{"Latin1WhenAsked", "caf\xe9\n", Charset::kLatin1, "caf\xc3\xa9\n"},
        Case{"Utf8ForcedReplacesBadBytes", "caf\xe9\n", Charset::kUtf8, "caf\xef\xbf\xbd\n"},
        Case{"ControlBytesNeverReachTheTerminal", "a\x1b[2Jb\r\x07\n", std::nullopt,
             "a\xef\xbf\xbd[2Jb\xef\xbf\xbd\xef\xbf\xbd\n"}),
    CaseName());

// The space between the words is plain, so bold is switched off before it and underline on after
// it; the title carries its own bold.
TEST(RenderTerminal, BoldUnderlineAndTitle) {
  RenderedPage page = render_page(".RH userbook T X \"date\" 1993\n" + bold("Hi") + " " +
                                      underlined("there") + "\n",
                                  std::nullopt);
  EXPECT_EQ(to_terminal_text(page),
            "\x1b[1mT (X)\x1b[22m\n\x1b[1mHi\x1b[22m \x1b[4mthere\x1b[24m\n");
}

}  // namespace
