/*
 * Checks how a recipe's bytes are split into lines, using real files in a temporary directory. A
 * table pairs the bytes of a file with the lines expected from it, and lines_of reads until
 * next_recipe_line returns false. A separate test checks that a failed read throws and is not
 * taken for the end of the recipe.
 */
#include "translate/recipe_lines.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <vector>

#include "platform/fatal.h"
#include "platform/file_reader.h"
#include "platform/files.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> lines_of(const std::string& bytes) {
  TempDir dir;
  write_file(dir.file("R.REC"), bytes);
  UniqueFd fd(open_for_reading(dir.file("R.REC")));
  FileReader in(fd.get(), "cannot read recipe file");
  std::vector<std::string> lines;
  // The same string is passed in each time, so a line left uncleared would show up in the next
  // one.
  std::string line;
  while (next_recipe_line(in, line)) lines.push_back(line);
  return lines;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class RecipeLines : public testing::TestWithParam<Case> {};

TEST_P(RecipeLines, Splits) { EXPECT_EQ(lines_of(GetParam().bytes), GetParam().lines); }

const std::string kLongLine(200000, 'x');

// The NUL case gives its lengths, 7, 3 and 1, because a string built from a plain literal would
// stop at the first NUL. "a\r\r\n" loses its line feed and one carriage return, leaving "a\r".
INSTANTIATE_TEST_SUITE_P(
    Files, RecipeLines,
    testing::Values(
        Case{"Empty", "", {}},
        Case{"CarriageReturnLineFeed", "a\r\nb\r\n", {"a", "b"}},
        Case{"LoneLineFeed", "a\nb\n", {"a", "b"}},
        Case{"EmptyLines", "\r\n\n\r\n", {"", "", ""}},
        Case{"LastLineWithoutLineFeed", "a\r\nlast", {"a", "last"}},
        Case{"LastLineEndsInCarriageReturn", "a\r", {"a"}},
        Case{"OnlyOneCarriageReturnGoes", "a\r\r\n", {"a\r"}},
        Case{"CarriageReturnInMidLineStays", "a\rb\r\n", {"a\rb"}},
        Case{"NulIsAByteLikeAnyOther", std::string("a\0b\r\n\0\n", 7),
             {std::string("a\0b", 3), std::string("\0", 1)}},
        Case{"LongLineIsOneLine", kLongLine + "\r\n" + kLongLine, {kLongLine, kLongLine}},
        Case{"EndOfFileMarkEndsTheRecipe", "a\r\n\x1a\r\nb\r\n", {"a"}},
        Case{"TrailingEndOfFileMark", "a\r\n\x1a", {"a"}},
        Case{"EndOfFileMarkInMidLineIsText", "a\x1a\r\n", {"a\x1a"}}),
    CaseName());

TEST(RecipeLinesErrors, ReadErrorIsReported) {
  // Reading a directory fails with EISDIR: a read error, not an end of file.
  UniqueFd fd(open_for_reading("."));
  // The text given here is the message the thrown error must carry.
  FileReader in(fd.get(), "cannot read recipe file");
  std::string line;
  EXPECT_THAT([&] { next_recipe_line(in, line); },
              testing::ThrowsMessage<FatalError>(testing::StrEq("cannot read recipe file")));
}

}  // namespace
