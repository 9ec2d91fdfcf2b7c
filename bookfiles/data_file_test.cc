#include "bookfiles/data_file.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "bookfiles/book_file_writer.h"
#include "bookfiles/staging_file.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "tests/support/book_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

std::string page_of(std::size_t size) {
  std::string page;
  for (std::size_t i = 0; i < size; ++i) page.push_back(static_cast<char>('a' + i % 26));
  return page;
}

// Stages each page in turn, written in pieces of `piece` bytes to the
// staging file and the record alike, as the builder does, and appends it;
// returns the data file's bytes.
std::string book_of(const std::vector<std::string>& pages, std::size_t piece = 1000) {
  TempWorkDir work;
  StagingFile staging("TMP1.$$$");
  {
    BookFileWriter data(create_data_file("BOOK"));
    for (const std::string& page : pages) {
      PageRecord record(data);
      BookFileWriter& out = staging.begin_page();
      for (std::size_t at = 0; at < page.size(); at += piece) {
        out.write(std::string_view(page).substr(at, piece));
        record.add(std::string_view(page).substr(at, piece));
      }
      staging.end_page();
      EXPECT_EQ(read_file("TMP1.$$$"), page);
      append_page(record);
    }
    data.close();
  }
  staging.remove();
  return read_file("BOOK.DAT");
}

TEST(DataFile, PrefixIsLittleEndian) {
  EXPECT_EQ(book_of({page_of(300)}).substr(0, 4), std::string("\x2c\x01\0\0", 4));
}

class PageSizes : public testing::TestWithParam<std::size_t> {};

TEST_P(PageSizes, RecordIsPrefixAndPage) {
  std::string page = page_of(GetParam());
  EXPECT_EQ(book_of({page}), le32(static_cast<std::uint32_t>(page.size())) + page);
}

INSTANTIATE_TEST_SUITE_P(AroundThePieceSize, PageSizes,
                         testing::Values(1, 511, 512, 513, 1024,
                                         BookFileWriter::kBufferSize - 1,
                                         BookFileWriter::kBufferSize,
                                         BookFileWriter::kBufferSize + 1, 200000));

TEST(DataFile, RecordsFollowEachOther) {
  // A short page after a long one: the staging file holds only the new page.
  std::string first = page_of(1024), second = "short\n";
  std::string book = book_of({first, second});
  EXPECT_EQ(book, le32(1024) + first + le32(6) + second);
  EXPECT_EQ(book.substr(4 + 1024, 4), le32(6));
}

TEST(DataFile, ManyRecordsAcrossTheDataBuffer) {
  // Records of every size around the buffer, so that prefixes fall at its
  // end, are written out before their page is complete, and are filled in
  // in the file.
  std::vector<std::string> pages;
  std::string expected;
  for (std::size_t size : {100, 65000, 600, 65532, 1, 130000, 70000, 3, 65536, 40000}) {
    pages.push_back(page_of(size));
    expected += le32(static_cast<std::uint32_t>(size)) + pages.back();
  }
  EXPECT_EQ(book_of(pages), expected);
  EXPECT_EQ(book_of(pages, 100000), expected);
}

TEST(DataFile, UncreatableDataFileFails) {
  TempWorkDir work;
  ASSERT_TRUE(std::filesystem::create_directory("BOOK.DAT"));
  EXPECT_THAT([] { create_data_file("BOOK"); },
              testing::ThrowsMessage<FatalError>(testing::StrEq("cannot create cookbook")));
}

}  // namespace
