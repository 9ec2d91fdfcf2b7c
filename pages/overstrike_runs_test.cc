#include "pages/overstrike_runs.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/book_bytes.h"

namespace {

// The line as (style, byte) pairs, one letter a style: "p", "b", "u".
std::string styled(Style style, char byte) {
  const char letter = style == Style::kPlain ? 'p' : style == Style::kBold ? 'b' : 'u';
  return std::string{letter, byte};
}

std::string read_by_runs(std::string_view line) {
  std::vector<OverstrikeRun> runs;
  overstrike_runs(line, runs);
  std::string out;
  std::size_t expected_begin = 0;
  for (const OverstrikeRun& run : runs) {
    EXPECT_EQ(run.begin, expected_begin) << "runs cover the line in order";
    expected_begin = run.end;
    if (run.style == Style::kPlain) {
      for (char byte : line.substr(run.begin, run.end - run.begin))
        out += styled(run.style, byte);
    } else {
      for_each_struck(line, run, [&](char byte) { out += styled(run.style, byte); });
    }
  }
  EXPECT_EQ(expected_begin, line.size());
  return out;
}

std::string read_by_decoder(std::string_view line) {
  std::string out;
  auto take = [&](StyledByte byte) { out += styled(byte.style, byte.byte); };
  OverstrikeDecoder decoder;
  decoder.feed(line, take);
  decoder.end_line(take);
  return out;
}

TEST(OverstrikeRuns, ReadsAsTheDecoderDoes) {
  const std::string lines[] = {
      "",
      "plain text, no backspace",
      "a" + bold("bold") + "b" + underlined("under") + "c",
      underlined("x") + bold("y") + underlined("z"),
      // An underscore struck over itself: bold unless it follows an
      // underlined byte.
      bold("_") + underlined("a_") + bold("_") + "_\b_",
      "ab\bc",        // a backspace between different bytes is plain
      "\b\b\ba\b",    // backspaces with nothing to strike
      "x\b",          // a triple cut by the end of the line
      "_\b",
      "a\b\ba\ba",
  };
  for (const std::string& line : lines) EXPECT_EQ(read_by_runs(line), read_by_decoder(line));
}

// Lines of every shape, made of the bytes that matter to overstrike.
TEST(OverstrikeRuns, ReadsRandomLinesAsTheDecoderDoes) {
  std::mt19937 random(27);
  const char alphabet[] = {'a', 'b', '_', kBackspace, kBackspace, ' '};
  for (int n = 0; n < 20000; ++n) {
    std::string line(random() % 16, ' ');
    for (char& byte : line) byte = alphabet[random() % sizeof alphabet];
    ASSERT_EQ(read_by_runs(line), read_by_decoder(line)) << testing::PrintToString(line);
  }
}

TEST(OverstrikeRuns, EachRunAsLongAsItsStyle) {
  const std::string line = "ab" + bold("cd") + underlined("ef") + "gh";
  std::vector<OverstrikeRun> runs;
  overstrike_runs(line, runs);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].style, Style::kPlain);
  EXPECT_EQ(runs[1].style, Style::kBold);
  EXPECT_EQ(runs[1].end - runs[1].begin, 6u);
  EXPECT_EQ(runs[2].style, Style::kUnderline);
  EXPECT_EQ(runs[3].begin, line.size() - 2);
}

}  // namespace
