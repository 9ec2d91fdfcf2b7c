#include "platform/failing_file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

// Only the call chosen fails, with the reason given; the calls before and
// after it are the system's.
TEST(FailingFileSystem, FailsTheChosenCallAlone) {
  TempDir dir;
  write_file(dir.file("A.REC"), "a");
  FailingFileSystem files(real_file_system(), 2, "injected");
  EXPECT_TRUE(files.entry_exists(dir.file("A.REC")));
  EXPECT_FALSE(files.failed());
  Result<std::uint64_t> size = files.regular_file_size(dir.file("A.REC"));
  EXPECT_EQ(size.reason(), "injected");
  EXPECT_EQ(files.failed_call(), FailingFileSystem::Call::kRegularFileSize);
  EXPECT_TRUE(files.remove_file(dir.file("A.REC")));
  EXPECT_FALSE(entry_exists(dir.file("A.REC")));
  EXPECT_EQ(files.calls(), 3u);
}

// A close that fails releases the file and loses what was written, as a
// failed write-back does.
TEST(FailingFileSystem, AFailedCloseLosesTheWrittenBytes) {
  TempDir dir;
  FailingFileSystem files(real_file_system(), 3, "injected");
  Result<UniqueFd> created = files.create_exclusive(dir.file("A.REC"));
  ASSERT_TRUE(created);
  ASSERT_TRUE(files.write_all_at(created->get(), "bytes", 5, 0));
  EXPECT_EQ(files.close_file(created->release()).reason(), "injected");
  EXPECT_EQ(read_file(dir.file("A.REC")), "");
}

// A kind of call made to fail always is not counted.
TEST(FailingFileSystem, AlwaysFailingCallsAreNotCounted) {
  TempDir dir;
  FailingFileSystem files(real_file_system(), 0, "none here");
  files.always_fail(FailingFileSystem::Call::kCreateUnnamedIn);
  EXPECT_EQ(files.create_unnamed_in(dir.path()).reason(), "none here");
  EXPECT_EQ(files.calls(), 0u);
  EXPECT_FALSE(files.failed());
}

}  // namespace
