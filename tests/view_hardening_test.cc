// trevano-view against damaged, hostile and failing books: reads that fail,
// files that are not files, pages far larger than memory. Every run ends
// with the viewer's own error naming the file (status 1) or with its
// output (status 0); never a crash, a hang or an abort.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/book_bytes.h"
#include "tests/support/fault_points.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBook = TREVANO_BUILT_BOOK;

RunResult view(const TempDir& dir, const std::vector<std::string>& args,
               RunOptions options = {}) {
  return run_view(dir.path(), args, std::move(options));
}

const std::vector<std::vector<std::string>> kEveryMode = {
    {"BOOK"}, {"BOOK", "2"}, {"--raw", "BOOK", "2"}, {"--html", "BOOK"}, {"--check", "BOOK"}};

// Each read of a book file fails in turn, as on a failing disk.
TEST(ViewReadFaults, EveryFailedReadIsAnErrorNamingTheFile) {
  SKIP_ON_WINDOWS_BUILD("fault injection preloads a library, which Windows does not do");
  TempDir dir;
  fs::copy(kBook, dir.path());
  const FolderSnapshot before = snapshot(dir.path());
  for (const std::vector<std::string>& args : kEveryMode) {
    SCOPED_TRACE(args[0]);
    const int failed_reads = for_each_fault_point(
        "TREVANO_READ_FAULT_AT", EIO,
        [&](RunOptions options) { return view(dir, args, std::move(options)); },
        [](const RunResult& result, int n) {
          SCOPED_TRACE("read " + std::to_string(n) + " failing");
          EXPECT_EQ(result.signal, 0);
          EXPECT_EQ(result.status, 1);
          EXPECT_TRUE(result.err.starts_with("trevano-view: BOOK.DAT: ") ||
                      result.err.starts_with("trevano-view: BOOK.DEF: "))
              << result.err;
          EXPECT_NE(result.err.find("cannot read: Input/output error"), std::string::npos)
              << result.err;
        },
        [](const RunResult& result) { EXPECT_EQ(result.status, 0) << result.err; });
    EXPECT_GE(failed_reads, 2);
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

// A FIFO or a folder where a book file should be: refused at once, never
// waited on.
TEST(ViewNotAFile, FifoOrFolderIsRefusedWithoutWaiting) {
  SKIP_ON_WINDOWS_BUILD("Windows has no FIFOs");
  for (const char* name : {"BOOK.DAT", "BOOK.DEF"}) {
    for (bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(name) + (fifo ? " as a FIFO" : " as a folder"));
      TempDir dir;
      fs::copy(kBook, dir.path());
      fs::remove(dir.file(name));
      if (fifo)
        ASSERT_EQ(mkfifo(dir.file(name).c_str(), 0666), 0);
      else
        fs::create_directory(dir.file(name));
      RunOptions options;
      options.wrapper = {"timeout", "20"};  // a hang fails with 124
      RunResult result = view(dir, {"--check", "BOOK"}, options);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "trevano-view: " + std::string(name) + ": not a regular file\n");
    }
  }
}

// Memory: the listing and --check hold a record's header, not its page, and
// an index of no size at all; a page shown is held once. Under an address
// space limit far below a page's size, the listing and --check still work,
// and showing the page is the viewer's usual error.

constexpr long kMemoryLimit = 48L << 20;

// A book of one sparse page of `length` zero bytes: large, and nothing on
// disk.
void write_sparse_book(const TempDir& dir, std::uint32_t length) {
  write_file(dir.file("BOOK.DAT"), le32(length));
  ASSERT_EQ(truncate(dir.file("BOOK.DAT").c_str(), 4 + static_cast<off_t>(length)), 0);
  fs::copy(kBook / "BOOK.DEF", dir.path());
}

TEST(ViewMemory, HugePageIsListedAndCheckedInLittleMemory) {
  SKIP_ON_WINDOWS_BUILD("address-space limits are POSIX");
  if (!address_space_limit_works())
    GTEST_SKIP() << "this build uses AddressSanitizer, which cannot run under an address-space limit";
  TempDir dir;
  write_sparse_book(dir, 256u << 20);
  RunOptions options;
  options.memory_limit = kMemoryLimit;

  RunResult listed = view(dir, {"BOOK"}, options);
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out.substr(0, listed.out.find('\n')), "Family Favourites");

  RunResult checked = view(dir, {"--check", "BOOK"}, options);
  EXPECT_EQ(checked.err, "trevano-view: BOOK.DAT: record 1 at byte 0: page has no header block\n");

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"BOOK", "1"}, {"--html", "BOOK"}, {"--raw", "BOOK", "1"}}) {
    RunResult shown = view(dir, args, options);
    EXPECT_EQ(shown.status, 1) << args[0];
    EXPECT_EQ(shown.err, "trevano-view: BOOK.DAT: page 1 of 268435456 bytes: out of memory\n")
        << args[0];
  }
}

TEST(ViewMemory, MillionsOfEmptyRecordsAreListedInLittleMemory) {
  SKIP_ON_WINDOWS_BUILD("address-space limits are POSIX");
  if (!address_space_limit_works())
    GTEST_SKIP() << "this build uses AddressSanitizer, which cannot run under an address-space limit";
  TempDir dir;
  write_file(dir.file("BOOK.DAT"), std::string(10 << 20, '\0'));
  fs::copy(kBook / "BOOK.DEF", dir.path());
  RunOptions options;
  options.memory_limit = kMemoryLimit;
  RunResult listed = view(dir, {"BOOK"}, options);
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_TRUE(listed.out.ends_with("2621440      \n"));
}

}  // namespace
