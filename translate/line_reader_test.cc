/*
 * Checks how a stream of bytes is cut into lines, mostly through RecipeSource, and that the result
 * depends on neither buffer size nor file kind. The table writes each case to a temporary file and
 * reads it back with lines_of; the tests after it cover bytes in memory, lines left unread, a slow
 * pipe and a failed read. The loops follow the order the reader needs: next_line first, then peek
 * or rest_of_line on that line.
 */
#include "translate/line_reader.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <chrono>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/fatal.h"
#include "platform/files.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"
#include "translate/recipe_source.h"

namespace {

// The lines of `bytes`, read through a buffer of `capacity` bytes.
std::vector<std::string> lines_of(const std::string& bytes, std::size_t capacity,
                                  RecipeSource::FileKind kind) {
  TempDir dir;
  write_file(dir.file("R.REC"), bytes);
  // The reader does not own the descriptor, so `fd` is declared before it and outlives it.
  UniqueFd fd(std::move(*open_for_reading(dir.file("R.REC"))));
  RecipeSource in(fd.get(), kind, capacity);
  std::vector<std::string> lines;
  while (in.next_line()) lines.push_back(in.rest_of_line());
  return lines;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class RecipeLines : public testing::TestWithParam<Case> {};

TEST_P(RecipeLines, Splits) {
  // A small buffer puts piece boundaries at every place in the lines.
  for (auto kind : {RecipeSource::FileKind::kRegular, RecipeSource::FileKind::kAny})
    for (std::size_t capacity :
         {RecipeSource::kDefaultCapacity, std::size_t{17}, std::size_t{18}})
      EXPECT_EQ(lines_of(GetParam().bytes, capacity, kind), GetParam().lines) << capacity;
}

// More than three times the default capacity of 65536 bytes, so even the largest buffer tested
// must be refilled within the line.
const std::string kLongLine(200000, 'x');

// One carriage return at most is taken off a line's end, at a line feed or at the end of the file:
// "a\r\r" gives "a\r". Ctrl-Z counts only as a line's first byte. The NUL case passes its length,
// 7, because the literal would otherwise stop at its first NUL.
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
        Case{"EndOfFileMarkInMidLineIsText", "a\x1a\r\n", {"a\x1a"}},
        Case{"CarriageReturnsAtTheEndOfAFile", "a\r\r", {"a\r"}},
        Case{"CarriageReturnThenEndOfFileMarkLine", "a\r\n\r\n\x1a", {"a", ""}}),
    CaseName());

// Only a recipe ends at a line that begins with Ctrl-Z.
TEST(LineReader, ALineThatBeginsWithControlZIsALine) {
  // The nine bytes get a buffer of ten, so the first read comes up short and the end is known
  // without a second one.
  LineReader in(std::string_view("a\r\n\x1a\r\nb\r\n"));
  std::vector<std::string> lines;
  while (in.next_line()) lines.push_back(in.rest_of_line());
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "\x1a", "b"}));
}

TEST(RecipeSource, LinesLeftUnreadArePassedOver) {
  TempDir dir;
  write_file(dir.file("R.REC"), "first line\r\n" + kLongLine + "\r\nthird\r\n");
  UniqueFd fd(std::move(*open_for_reading(dir.file("R.REC"))));
  RecipeSource in(fd.get(), RecipeSource::FileKind::kRegular, 17);
  std::vector<std::string> starts;
  while (in.next_line()) starts.emplace_back(in.peek(3));
  EXPECT_EQ(starts, (std::vector<std::string>{"fir", "xxx", "thi"}));
  // The call that finds the end does not count as a line.
  EXPECT_EQ(in.line_number(), 3u);
}

#ifndef _WIN32
// Of a pipe, a read may give part of what is to come: only a read that
// gives nothing ends it.
TEST(RecipeSource, ShortReadOfAPipeIsNotTheEnd) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  UniqueFd read_end(fds[0]);
  std::thread writer([write_end = fds[1]] {
    EXPECT_EQ(write(write_end, "first\r\n", 7), 7);
    // The pause lets the reader take the first seven bytes alone, far fewer than it asked for.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(write(write_end, "second\r\n", 8), 8);
    // Closing the write end is what makes a read give nothing; without it the reader would wait
    // forever.
    close(write_end);
  });
  RecipeSource in(read_end.get());
  std::vector<std::string> lines;
  while (in.next_line()) lines.push_back(in.rest_of_line());
  // A thread still joinable when destroyed would terminate the program.
  writer.join();
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
}
#else
TEST(RecipeSource, ShortReadOfAPipeIsNotTheEnd) {
  GTEST_SKIP() << "the pipe test uses POSIX pipes";
}
#endif

TEST(RecipeLinesErrors, ReadErrorIsReported) {
  // Reading a directory fails with EISDIR: a read error, not an end of file.
  UniqueFd fd(std::move(*open_for_reading(".")));
  RecipeSource in(fd.get());
  // A failed read looks like an empty file here; read_failed alone tells them apart.
  EXPECT_FALSE(in.next_line());
  EXPECT_TRUE(in.read_failed());
}

}  // namespace
