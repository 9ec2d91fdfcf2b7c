/*
 * Writes small data files byte by byte and compares what the walker and the page reader make of
 * them. The table of cases covers files whose stated size is true: each is walked to its end or
 * first fault, and the pages, the count and the fault's full text are compared. The separate fault
 * tests make the reads themselves go wrong, by stating a size larger than the file's or by opening
 * a folder in place of a file.
 */
#include "bookfiles/record_reader.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/book_bytes.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

namespace {

// Each record takes 9 bytes, 4 of prefix and 5 of page, so 20000 of them make 180000 bytes. That
// is more than the 64 KiB buffer, and the walker has to refill it at 65538 and again at 131076.
std::string many_records(std::size_t count) {
  std::string file;
  for (std::size_t i = 0; i < count; ++i) file += record("page\n");
  return file;
}

struct Case {
  const char* name;
  std::string file;
  std::vector<std::string> pages;  // of the sound records
  std::string fault;               // "" or "record N at byte B: what"
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class RecordReader : public testing::TestWithParam<Case> {};

// Every page of the file, each read in pieces.
std::vector<std::string> pages_of(int fd, RecordWalker& walk) {
  std::vector<std::string> pages;
  while (std::optional<RecordSpan> record = walk.next()) {
    PageReader reader(fd, *record);
    std::string page;
    // An empty page gives no piece at all, yet it is still pushed below as an empty string, as the
    // EmptyPage case expects.
    for (std::string_view piece = reader.next(); !piece.empty(); piece = reader.next())
      page.append(piece);
    // A read fault also ends the loop with an empty piece; without this check a page cut short
    // would look like a wrong page only.
    EXPECT_FALSE(reader.fault());
    pages.push_back(page);
  }
  return pages;
}

TEST_P(RecordReader, WalksRecords) {
  TempDir dir;
  write_file(dir.file("BOOK.DAT"), GetParam().file);
  UniqueFd fd(std::move(*open_for_reading(dir.file("BOOK.DAT"))));
  RecordWalker walk(fd.get(), GetParam().file.size());
  EXPECT_EQ(pages_of(fd.get(), walk), GetParam().pages);
  // A record with a fault is not counted, though the fault's text gives it the next number.
  EXPECT_EQ(walk.count(), GetParam().pages.size());
  EXPECT_EQ(walk.fault() ? describe(*walk.fault()) : "", GetParam().fault);
}

// The offsets follow from the prefix: record("a\n") takes 4 + 2 bytes, so the second record starts
// at byte 6. PagePastTheEnd keeps 7 bytes of that record, its prefix and 3 of its 6 page bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordReader,
    testing::Values(
        Case{"Empty", "", {}, ""},
        Case{"TwoRecords", record("first\n") + record("second page\n"),
             {"first\n", "second page\n"}, ""},
        Case{"EmptyPage", record(""), {""}, ""},
        Case{"PrefixCutShort", record("a\n") + std::string("\x05\x00", 2), {"a\n"},
             "record 2 at byte 6: length prefix cut short: 2 of its 4 bytes at the end of the file"},
        Case{"PagePastTheEnd", record("a\n") + record("abcdef").substr(0, 7), {"a\n"},
             "record 2 at byte 6: page of 6 bytes runs past the end of the file, which holds 3 more"},
        Case{"NegativeLength", std::string("\xff\xff\xff\xff", 4) + "abc", {},
             "record 1 at byte 0: negative page length"},
        Case{"HugeLength", std::string("\xff\xff\xff\x7f", 4) + "abc", {},
             "record 1 at byte 0: page of 2147483647 bytes runs past the end of the file, "
             "which holds 3 more"},
        Case{"PrefixesBeyondTheReadAhead", many_records(20000),
             std::vector<std::string>(20000, "page\n"), ""},
        Case{"PageLargerThanAPiece", record(std::string(200000, 'p')),
             {std::string(200000, 'p')}, ""}),
    CaseName());

// A file that is shorter than it was said to be (cut while it is read) or
// that cannot be read at all: a fault of the record, never an end of the
// program.
TEST(RecordReaderFaults, ReadErrorsAreFaults) {
  TempDir dir;
  const std::string file = record("first\n") + record("second\n");
  // The first record takes exactly 10 bytes, so the cut falls between the two, while the walker is
  // told the full 21.
  write_file(dir.file("BOOK.DAT"), file.substr(0, 10));
  UniqueFd cut(std::move(*open_for_reading(dir.file("BOOK.DAT"))));
  RecordWalker walk(cut.get(), file.size());
  // The read-ahead asks for 21 bytes and gets 10, which is enough for the first prefix. The second
  // prefix needs a refill at byte 10, which gets nothing.
  EXPECT_TRUE(walk.next());
  EXPECT_FALSE(walk.next());
  EXPECT_EQ(describe(*walk.fault()),
            "record 2 at byte 10: the file ended early: it was changed while it was read");
}

TEST(RecordReaderFaults, UnreadableFileIsAFault) {
#ifdef _WIN32
  GTEST_SKIP() << "a folder opens for reading only on POSIX, where reading it fails";
#else
  TempDir dir;
  UniqueFd folder(std::move(*open_for_reading(dir.path())));  // reading it fails with EISDIR
  // The stated size must be above 0, or next() would take the folder for a file at its end and
  // never read.
  RecordWalker unreadable(folder.get(), 100);
  EXPECT_FALSE(unreadable.next());
  EXPECT_EQ(describe(*unreadable.fault()), "record 1 at byte 0: cannot read: Is a directory");
  PageReader page(folder.get(), RecordSpan{0, 10});
  EXPECT_EQ(page.next(), "");
  // Only the text is compared, since a page reader leaves the record number at 0.
  EXPECT_EQ(page.fault()->what, "cannot read: Is a directory");
#endif
}

}  // namespace
