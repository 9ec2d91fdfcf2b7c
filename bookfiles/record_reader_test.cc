#include "bookfiles/record_reader.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/book_bytes.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

namespace {

struct Case {
  const char* name;
  std::string file;
  std::vector<std::string> pages;  // of the sound records
  std::string fault;               // "" or "record N at byte B: what"
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class RecordReader : public testing::TestWithParam<Case> {};

TEST_P(RecordReader, IndexesRecords) {
  TempDir dir;
  write_file(dir.file("BOOK.DAT"), GetParam().file);
  UniqueFd fd(open_for_reading(dir.file("BOOK.DAT")));
  RecordIndex index = index_records(fd.get(), GetParam().file.size());

  std::vector<std::string> pages;
  for (const RecordSpan& span : index.records) pages.push_back(read_page(fd.get(), span));
  EXPECT_EQ(pages, GetParam().pages);
  EXPECT_EQ(index.fault ? describe(*index.fault) : "", GetParam().fault);
}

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
             "which holds 3 more"}),
    CaseName());

}  // namespace
