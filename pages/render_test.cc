#include "pages/render.h"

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
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// The page laid out by `Writer`, in the charset asked for or guessed.
template <class Writer>
std::string rendered(std::string_view page, std::optional<Charset> charset) {
  std::string out;
  Writer writer([&](std::string_view text) { out.append(text); });
  render_page(page, page_charset(page, charset), writer);
  writer.flush();
  return out;
}

class RenderPlain : public testing::TestWithParam<Case> {};

TEST_P(RenderPlain, ShowsPage) {
  EXPECT_EQ(rendered<PlainWriter>(GetParam().page, GetParam().charset), GetParam().plain);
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

TEST(RenderTerminal, BoldUnderlineAndTitle) {
  EXPECT_EQ(rendered<TerminalWriter>(
                ".RH userbook T X \"date\" 1993\n" + bold("Hi") + " " + underlined("there") + "\n",
                std::nullopt),
            "\x1b[1mT (X)\x1b[22m\n\x1b[1mHi\x1b[22m \x1b[4mthere\x1b[24m\n");
}

// No character of a page can drive a terminal: C0 controls (but tab), DEL
// and C1 controls become U+FFFD, however they are encoded, in every
// character set.
TEST(RenderTerminal, ControlCharactersOfEveryEncodingAreReplaced) {
  const std::string kReplacement = "\xef\xbf\xbd";
  struct Control {
    const char* name;
    std::string bytes;
    Charset charset;
  };
  const Control controls[] = {
      {"C0 escape", "\x1b", Charset::kUtf8},   {"C0 escape", "\x1b", Charset::kCp437},
      {"C0 escape", "\x1b", Charset::kLatin1}, {"DEL", "\x7f", Charset::kUtf8},
      {"DEL", "\x7f", Charset::kCp437},        {"DEL", "\x7f", Charset::kLatin1},
      {"C1 CSI as UTF-8", "\xc2\x9b", Charset::kUtf8},
      {"C1 OSC as UTF-8", "\xc2\x9d", Charset::kUtf8},
      {"C1 ST as UTF-8", "\xc2\x9c", Charset::kUtf8},
      {"C1 CSI as Latin-1", "\x9b", Charset::kLatin1},
      {"C1 first as UTF-8", "\xc2\x80", Charset::kUtf8},
  };
  for (const Control& control : controls) {
    std::string page = "a" + control.bytes + "b\n";
    EXPECT_EQ(rendered<TerminalWriter>(page, control.charset), "a" + kReplacement + "b\n")
        << control.name;
    EXPECT_EQ(decode_text(control.bytes, control.charset), kReplacement) << control.name;
  }
  // Code page 437 draws a character at every byte from 128 on; none is a
  // control. And the reproducer: an 8-bit CSI and an OSC 52 clipboard write.
  EXPECT_EQ(decode_text("\x9b", Charset::kCp437), "\xc2\xa2");
  EXPECT_EQ(decode_text("\xc2\x9b" "2J \xc2\x9d" "52;c;aGk=\xc2\x9c", Charset::kUtf8),
            kReplacement + "2J " + kReplacement + "52;c;aGk=" + kReplacement);
}

// A line far longer than the writer's buffer comes out whole, passed on in
// pieces.
TEST(RenderPlain, LongLineInPieces) {
  std::string line = underlined(std::string(100000, 'u')) + std::string(100000, 'p');
  std::size_t pieces = 0;
  std::string out;
  PlainWriter writer([&](std::string_view text) {
    out.append(text);
    ++pieces;
  });
  render_page(line, Charset::kUtf8, writer);
  writer.flush();
  EXPECT_EQ(out, std::string(100000, 'u') + std::string(100000, 'p') + "\n");
  EXPECT_GT(pieces, 1u);
}

}  // namespace
