/*
 * Runs the staging file through its life in a temporary current folder: choosing a name, writing
 * pages, removal. The occupied tests repeat for each kind of entry in kOccupants, put there before
 * the name is chosen or between the choice and the first page.
 */
#include "bookfiles/staging_file.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/fatal.h"
#include "platform/files.h"
#include "tests/support/case_name.h"
#include "tests/support/occupants.h"
#include "tests/support/temp_dir.h"

namespace {

class StagingOccupied : public testing::TestWithParam<Occupant> {};

TEST_P(StagingOccupied, NameSkipsAnyEntry) {
  TempWorkDir work;
  GetParam().make("TMP1.$$$");
  EXPECT_EQ(StagingFile::choose_name(), "TMP2.$$$");
}

TEST_P(StagingOccupied, EntryMadeAfterTheChoiceIsNeitherWrittenNorRemoved) {
  TempWorkDir work;
  StagingFile staging(StagingFile::choose_name());
  ASSERT_EQ(staging.name(), "TMP1.$$$");
  GetParam().make("TMP1.$$$");
  EXPECT_THAT([&] { staging.begin_page(); },
              testing::ThrowsMessage<FatalError>(
                  testing::StrEq("cannot create temporary file")));
  // begin_page() failed before it set a writer, so this has to do nothing.
  staging.remove();
  EXPECT_TRUE(entry_exists("TMP1.$$$"));
  EXPECT_FALSE(entry_exists("nowhere"));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, StagingOccupied, testing::ValuesIn(kOccupants),
    CaseName());

TEST(StagingFile, HoldsTheCurrentPageAndIsRemoved) {
  TempWorkDir work;
  StagingFile staging("TMP1.$$$");
  EXPECT_FALSE(entry_exists("TMP1.$$$"));  // not before the first page
  staging.begin_page().write("a long first page\n");
  staging.end_page();
  staging.begin_page().write("short\n");
  staging.end_page();
  // The first page has 18 bytes and the second 6, so without the cut in end_page() 12 old bytes
  // would follow.
  EXPECT_EQ(read_file("TMP1.$$$"), "short\n");
  staging.remove();
  EXPECT_FALSE(entry_exists("TMP1.$$$"));
}

}  // namespace
