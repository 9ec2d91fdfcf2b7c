// Fault injection over every write point of a complete build: the write,
// cut or close of a produced file that fails is, in turn, each one of them.
// Every run must either build the complete book, exactly as the golden
// files have it, or fail with "file write failed" and leave the folder as it
// was. Never status 0 with a short or damaged book.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/book_outcome.h"
#include "tests/support/fault_points.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCase = fs::path(TREVANO_CASES_DIR) / "complete-book";

struct Case {
  const char* name;
  int error;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class WritePointFails : public testing::TestWithParam<Case> {};

TEST_P(WritePointFails, CompleteBookOrNothing) {
  SKIP_ON_WINDOWS_BUILD("fault injection preloads a library, which Windows does not do");
  TempDir dir;
  fs::copy(kCase / "in", dir.path());
  const FolderSnapshot inputs = snapshot(dir.path());
  FolderSnapshot complete = inputs;
  for (const auto& [name, what] : snapshot((kCase / "expected" / "files").string()))
    complete[name] = what;
  const int write_points = for_each_fault_point(
      "TREVANO_FAULT_AT", GetParam().error,
      [&](RunOptions options) {
        options.stdin_bytes = read_file((kCase / "stdin").string());
        return run_program(dir.path(), {"BOOK"}, options);
      },
      [&](const RunResult& result, int n) {
        SCOPED_TRACE("failing write point " + std::to_string(n));
        expect_complete_book_or_nothing(result, snapshot(dir.path()), complete, inputs);
        fs::remove(dir.file("BOOK.DAT"));
        fs::remove(dir.file("BOOK.DEF"));
      },
      [&](const RunResult& result) {
        // The run had fewer write points than asked: it built the book.
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(snapshot(dir.path()), complete);
      });
  // At least: a write per staged page, and a write and a close of each
  // book file.
  EXPECT_GE(write_points, 7);
}

INSTANTIATE_TEST_SUITE_P(Errors, WritePointFails,
                         testing::Values(Case{"NoSpace", ENOSPC}, Case{"InputOutput", EIO}),
                         [](const testing::TestParamInfo<Case>& case_info) {
                           return std::string(case_info.param.name);
                         });

}  // namespace
