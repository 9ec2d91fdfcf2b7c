/*
 * Writes through BookFileWriter to real files and compares the bytes read back, then points it at
 * /dev/full to see that a refused write throws FatalError. The two failure cases differ in when
 * the refusal shows: at close for a small buffered write, inside write itself for a large one.
 */
#include "bookfiles/book_file_writer.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fcntl.h>

#include "platform/fatal.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(BookFileWriter, KeepsOrderAcrossSmallAndLargeWrites) {
  TempDir dir;
  std::string large(300000, 'L');
  {
    BookFileWriter out(std::move(*create_or_truncate(dir.file("f"))));
    out.write("head");
    out.write(large);
    out.write_le32(0x04030201);
    out.write("tail");
    out.close();
  }
  // The integer 0x04030201 lands least significant byte first, as 01 02 03 04.
  EXPECT_EQ(read_file(dir.file("f")), "head" + large + "\x01\x02\x03\x04tail");
}

TEST(BookFileWriter, RewindAndTruncateLeaveOnlyTheNewBytes) {
  TempDir dir;
  BookFileWriter out(std::move(*create_or_truncate(dir.file("f"))));
  out.write("first and longer");
  out.rewind();
  out.write("second");
  // Without the cut the file would read "secondand longer", the old 16 bytes with only the first 6
  // overwritten.
  out.truncate_here();
  EXPECT_EQ(read_file(dir.file("f")), "second");
}

#ifndef _WIN32  // /dev/full refuses every write, as a full disk does
TEST(BookFileWriter, FailedWriteIsAnError) {
  // /dev/full refuses every write with ENOSPC, as a full disk does.
  BookFileWriter out(UniqueFd(::open("/dev/full", O_WRONLY)));
  out.write("buffered, not yet refused");
  EXPECT_THAT([&] { out.close(); },
              testing::ThrowsMessage<FatalError>(testing::StrEq("file write failed")));
}

TEST(BookFileWriter, LargeWriteToAFullDiskIsAnError) {
  BookFileWriter out(UniqueFd(::open("/dev/full", O_WRONLY)));
  EXPECT_THAT([&] { out.write(std::string(300000, 'x')); },
              testing::ThrowsMessage<FatalError>(testing::StrEq("file write failed")));
}
#else
TEST(BookFileWriter, FailedWriteIsAnError) { GTEST_SKIP() << "Windows has no /dev/full"; }
#endif

}  // namespace
