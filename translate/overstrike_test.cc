#include "translate/overstrike.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "tests/support/book_bytes.h"

namespace {

// A line read whole, as (style, character) pairs, one letter a style: "p",
// "b", "u".
std::string read_whole(std::string_view line) {
  std::vector<OverstrikeRun> runs;
  overstrike_runs(line, runs);
  std::string out, characters;
  std::size_t expected_begin = 0;
  for (const OverstrikeRun& run : runs) {
    EXPECT_EQ(run.begin, expected_begin) << "runs cover the line in order";
    expected_begin = run.end;
    characters.clear();
    append_characters(line, run, characters);
    const char letter = run.style == Style::kPlain ? 'p' : run.style == Style::kBold ? 'b' : 'u';
    for (char byte : characters) out += std::string{letter, byte};
  }
  EXPECT_EQ(expected_begin, line.size());
  return out;
}

// A line's characters read through OverstrikePieces, cut at `cuts`.
std::string read_in_pieces(std::string_view line, const std::vector<std::size_t>& cuts) {
  std::string out;
  auto take = [&](std::string_view characters) { out += characters; };
  OverstrikePieces reader;
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    reader.feed(line.substr(at, cut - at), take);
    at = cut;
  }
  reader.feed(line.substr(at), take);
  reader.end_line(take);
  return out;
}

// Every second letter of a read_whole result: the characters alone.
std::string characters_of(std::string_view pairs) {
  std::string out;
  for (std::size_t i = 1; i < pairs.size(); i += 2) out += pairs[i];
  return out;
}

TEST(Overstrike, ReadsBoldAndUnderline) {
  const struct {
    std::string line;
    std::string read;
  } cases[] = {
      {"", ""},
      {"plain", "ppplpapipn"},
      {"a" + bold("bo") + "b" + underlined("un") + "c", "pabbbopbuuunpc"},
      {underlined("x") + bold("y") + underlined("z"), "uxbyuz"},
      {"2{TAB}" + underlined("a_b"), "p2p{pTpApBp}uau_ub"},
      // An underscore struck over itself: bold unless it follows an
      // underlined character.
      {bold("_x"), "b_bx"},
      {bold("_") + underlined("a_") + bold("_") + "_\b_", "b_uau_u_u_"},
      // A backspace that strikes nothing is a plain byte.
      {"ab\bc", "papbp\bpc"},
      {"\b\b\ba\b", "b\bpap\b"},
      {"x\b", "pxp\b"},
      {"_\b", "p_p\b"},
      {"a\b\ba\ba", "pap\bp\bba"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_whole(c.line), c.read) << testing::PrintToString(c.line);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{4}}) {
      std::vector<std::size_t> cuts;
      for (std::size_t at = piece; at < c.line.size(); at += piece) cuts.push_back(at);
      EXPECT_EQ(read_in_pieces(c.line, cuts), characters_of(c.read))
          << testing::PrintToString(c.line) << " in pieces of " << piece;
    }
  }
}

// Lines of every shape, made of the bytes that matter to overstrike, cut
// anywhere: a triple cut between pieces reads as it does whole.
TEST(Overstrike, PiecesReadAsTheWholeLine) {
  std::mt19937 random(27);
  const char alphabet[] = {'a', 'b', '_', kBackspace, kBackspace, ' '};
  for (int n = 0; n < 20000; ++n) {
    std::string line(random() % 16, ' ');
    for (char& byte : line) byte = alphabet[random() % sizeof alphabet];
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at <= line.size(); at += random() % 4) cuts.push_back(at);
    ASSERT_EQ(read_in_pieces(line, cuts), characters_of(read_whole(line)))
        << testing::PrintToString(line);
  }
}

TEST(Overstrike, EachRunAsLongAsItsStyle) {
  const std::string line = "ab" + bold("cd") + underlined("ef") + "gh";
  std::vector<OverstrikeRun> runs;
  overstrike_runs(line, runs);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].style, Style::kPlain);
  EXPECT_EQ(runs[1].style, Style::kBold);
  EXPECT_EQ(runs[1].end - runs[1].begin, 6u);
  EXPECT_EQ(runs[2].style, Style::kUnderline);
  EXPECT_EQ(runs[3].begin, line.size() - 2);
  EXPECT_EQ(struck_bytes(line, runs[1], 1, 2), bold("d"));
}

// A line all struck in one style, as a heading or a tab tail is: an
// underscore struck over itself counts in either style.
TEST(Overstrike, StruckText) {
  const struct {
    std::string line;
    Style style;
    std::optional<std::string> text;
  } cases[] = {
      {bold("Method"), Style::kBold, "Method"},
      {bold("Method"), Style::kUnderline, std::nullopt},
      {underlined("a_b"), Style::kUnderline, "a_b"},
      {bold("_") + underlined("a"), Style::kUnderline, "_a"},
      {bold("a") + underlined("_"), Style::kBold, "a_"},
      {bold("a") + "b", Style::kBold, std::nullopt},
      {"abc", Style::kBold, std::nullopt},
      {"", Style::kBold, ""},
  };
  for (const auto& c : cases) {
    std::string text = "room kept";
    EXPECT_EQ(struck_text(c.line, c.style, text), c.text.has_value()) << testing::PrintToString(c.line);
    if (c.text) {
      EXPECT_EQ(text, *c.text);
    }
    std::vector<OverstrikeRun> runs;
    overstrike_runs(c.line, runs);
    EXPECT_EQ(all_struck(c.line, runs, c.style), c.text.has_value()) << testing::PrintToString(c.line);
  }
}

}  // namespace
