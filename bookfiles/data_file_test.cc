#include "bookfiles/data_file.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include "bookfiles/staging_file.h"
#include "platform/fatal.h"
#include "platform/file_writer.h"
#include "tests/support/book_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

std::string page_of(std::size_t size) {
  std::string page;
  for (std::size_t i = 0; i < size; ++i) page.push_back(static_cast<char>('a' + i % 26));
  return page;
}

// Stages each page in turn and appends it; returns the data file's bytes.
std::string book_of(const std::vector<std::string>& pages) {
  TempWorkDir work;
  StagingFile staging("TMP1.$$$");
  {
    FileWriter data(create_data_file("BOOK"));
    for (const std::string& page : pages) {
      staging.begin_page().write(page);
      append_page(staging, staging.end_page(), data);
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
                         testing::Values(1, 511, 512, 513, 1024, FileWriter::kBufferSize - 1,
                                         FileWriter::kBufferSize, FileWriter::kBufferSize + 1,
                                         200000));

TEST(DataFile, RecordsFollowEachOther) {
  // A short page after a long one: the staging file holds only the new page.
  std::string first = page_of(1024), second = "short\n";
  std::string book = book_of({first, second});
  EXPECT_EQ(book, le32(1024) + first + le32(6) + second);
  EXPECT_EQ(book.substr(4 + 1024, 4), le32(6));
}

TEST(DataFile, PageTooLargeForItsPrefixFails) {
  TempWorkDir work;
  StagingFile staging("TMP1.$$$");
  FileWriter data(create_data_file("BOOK"));
  staging.begin_page();
  staging.end_page();
  // A page that no 32-bit signed length can hold (the staging file is never
  // read for it).
  EXPECT_THAT([&] { append_page(staging, {std::uint64_t{1} << 31, std::nullopt}, data); },
              testing::ThrowsMessage<FatalError>(testing::StrEq("recipe page too large")));
  data.close();
  EXPECT_EQ(read_file("BOOK.DAT"), "");
  staging.remove();
}

TEST(DataFile, UncreatableDataFileFails) {
  TempWorkDir work;
  ASSERT_EQ(mkdir("BOOK.DAT", 0777), 0);
  EXPECT_THAT([] { create_data_file("BOOK"); },
              testing::ThrowsMessage<FatalError>(testing::StrEq("cannot create cookbook")));
}

}  // namespace
