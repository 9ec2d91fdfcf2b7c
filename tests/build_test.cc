// End-to-end runs of the trevano binary that need more than a folder of
// files: command lines, entries the build must not touch, closed standard
// streams, and writes that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/book_outcome.h"
#include "tests/support/run_tool.h"
#include "tests/support/case_name.h"
#include "tests/support/occupants.h"
#include "tests/support/recipes.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kBanner = "Cookbook creation utility v1.00. trevano 1.0.\r\n";

struct BuildTest : testing::Test {
  TempDir dir;
  void add(const std::string& name, const std::string& bytes) { write_file(dir.file(name), bytes); }
  void add_three_recipes() {
    add("A.REC", recipe("ALPHA"));
    add("B.REC", recipe("BRAVO"));
    add("C.REC", recipe("CHARLIE"));
  }
  RunResult run(const RunOptions& options = {}) { return run_program(dir.path(), {"BOOK"}, options); }
};

TEST_F(BuildTest, WrongArgumentCountTouchesNothing) {
  add("A.REC", recipe("ALPHA"));
  add("BOOK.DAT", "old book");
  FolderSnapshot before = snapshot(dir.path());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"BOOK", "EXTRA"}, {"A", "B", "C"}}) {
    RunResult result = run_program(dir.path(), args);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Usage: TREVANO bookname\r\n");
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

class StagingNameTaken : public BuildTest, public testing::WithParamInterface<Occupant> {};

TEST_P(StagingNameTaken, EntryIsLeftAloneWhetherTheBuildWorksOrFails) {
  if (std::string(GetParam().name) == "DanglingLink")
    SKIP_ON_WINDOWS_BUILD("Wine follows a Unix link that leads nowhere, where Windows sees a "
                          "reparse point, which is never followed");
  GetParam().make(dir.file("TMP1.$$$"));
  add("A.REC", recipe("ALPHA"));
  FolderSnapshot before = snapshot(dir.path());

  RunResult built = run();
  EXPECT_EQ(built.status, 0) << built.err;
  FolderSnapshot after = snapshot(dir.path());
  EXPECT_EQ(after.count("BOOK.DAT"), 1u);
  EXPECT_EQ(without_book_files(after), before);

  add("B.REC", kBadRecipe);
  before = without_book_files(snapshot(dir.path()));
  RunResult failed = run();
  EXPECT_EQ(failed.status, 255);
  EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, StagingNameTaken, testing::ValuesIn(kOccupants),
    CaseName());

TEST_F(BuildTest, DirectoryNamedLikeTheDataFileSurvives) {
  add("A.REC", recipe("ALPHA"));
  add("BOOK.DEF", "old definition");
  ASSERT_EQ(mkdir(dir.file("BOOK.DAT").c_str(), 0777), 0);
  RunResult result = run();
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.out, kBanner + "Creating .DAT file\r\n");
  EXPECT_EQ(result.err, "ERROR: cannot create cookbook\r\n");
  EXPECT_EQ(snapshot(dir.path()),
            (FolderSnapshot{{"A.REC", "file:" + recipe("ALPHA")}, {"BOOK.DAT", "dir"}}));
}

TEST_F(BuildTest, ProgressComesBeforeTheErrorInACombinedLog) {
  add_three_recipes();
  add("C.REC", kBadRecipe);
  RunOptions options;
  options.combine_output = true;
  RunResult result = run(options);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.out, kBanner +
                            "Creating .DAT file\r\nAdding A.REC\r\nAdding B.REC\r\n"
                            "Adding C.REC\r\nERROR: .TYPE code text is the wrong size\r\n");
}

TEST_F(BuildTest, ClosedStandardStreamsNeverReachTheBook) {
  add_three_recipes();
  ASSERT_EQ(run().status, 0);
  const std::string book = read_file(dir.file("BOOK.DAT"));

  // Each closed stream alone, then all three: a book file opened on a
  // standard descriptor would take in the console's output.
  for (int closed_streams : {1, 2, 4, 7}) {
    SCOPED_TRACE("closed streams mask " + std::to_string(closed_streams));
    RunOptions closed;
    closed.close_stdin = closed_streams & 1;
    closed.close_stdout = closed_streams & 2;
    closed.close_stderr = closed_streams & 4;
    EXPECT_EQ(run(closed).status, 0);
    EXPECT_EQ(read_file(dir.file("BOOK.DAT")), book);
    EXPECT_EQ(read_file(dir.file("BOOK.DEF")), "name: \r\ncompressed: 0\r\n");
  }

  add("D.REC", kBadRecipe);
  FolderSnapshot before = without_book_files(snapshot(dir.path()));
  RunOptions no_stderr;
  no_stderr.close_stderr = true;
  EXPECT_EQ(run(no_stderr).status, 255);
  EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_F(BuildTest, LongBookNames) {
  add("A.REC", recipe("ALPHA"));
  const std::string long_name(200, 'n');
  EXPECT_EQ(run_program(dir.path(), {long_name}).status, 0);
  EXPECT_TRUE(snapshot(dir.path()).count(long_name + ".DAT"));

  RunResult refused = run_program(dir.path(), {std::string(300, 'n')});
  EXPECT_EQ(refused.status, 255);
  EXPECT_EQ(refused.err, "ERROR: cannot create cookbook\r\n");
}

// Every file size limit from nothing up to the largest book file: each run
// either builds the complete book or fails with "file write failed" and
// leaves the folder as it was. Never a short book with status 0.
void expect_every_write_failure_handled(BuildTest& test, const std::string& cookbook_name) {
  RunOptions options;
  options.stdin_bytes = cookbook_name + "\n";
  ASSERT_EQ(test.run(options).status, 0);
  const FolderSnapshot complete = snapshot(test.dir.path());
  const FolderSnapshot inputs = without_book_files(complete);
  const long largest = static_cast<long>(
      std::max(complete.at("BOOK.DAT").size(), complete.at("BOOK.DEF").size()));

  for (long limit = 0; limit <= largest; ++limit) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    options.file_size_limit = limit;
    RunResult result = test.run(options);
    expect_complete_book_or_nothing(result, snapshot(test.dir.path()), complete, inputs);
  }
}

TEST_F(BuildTest, FailedWritesOfPagesNeverLeaveAShortBook) {
  SKIP_ON_WINDOWS_BUILD("file size limits are POSIX");
  add_three_recipes();
  expect_every_write_failure_handled(*this, "Short");
}

TEST_F(BuildTest, FailedWritesOfTheDefinitionNeverLeaveAShortBook) {
  SKIP_ON_WINDOWS_BUILD("file size limits are POSIX");
  // A definition file larger than the data file, so that some limits let the
  // pages through and stop the definition.
  add("A.REC", header_sections("A", "T", "d", "\n"));
  expect_every_write_failure_handled(*this, std::string(127, 'n'));
}

// Memory: a run holds one bounded buffer of a line, whatever its length;
// only the title, type code and short description are kept whole. Under an
// address-space limit far below the line's size the build still works, and
// running out of memory is a failed run like any other.
constexpr long kMemoryLimit = 48L << 20;
const std::string kHugeText(64L << 20, 'y');


TEST_F(BuildTest, BodyLineLargerThanTheMemoryLimitBuilds) {
  SKIP_ON_WINDOWS_BUILD("address-space limits are POSIX");
  if (!address_space_limit_works())
    GTEST_SKIP() << "this build uses AddressSanitizer, which cannot run under an address-space limit";
  add("A.REC", header_sections("DS", "BIG", "d") + "2 cups{IG}" + kHugeText + "\r\n");
  RunOptions options;
  options.memory_limit = kMemoryLimit;
  RunResult result = run(options);
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string page_start = ".RH userbook BIG DS \"date\" 1993\nB\bBI\bIG\bG\nBIG - d{END}\n2 cups{TAB}";
  EXPECT_EQ(std::filesystem::file_size(dir.file("BOOK.DAT")),
            4 + page_start.size() + 3 * kHugeText.size() + 1);
}

TEST_F(BuildTest, OutOfMemoryIsAFailedRun) {
  SKIP_ON_WINDOWS_BUILD("address-space limits are POSIX");
  if (!address_space_limit_works())
    GTEST_SKIP() << "this build uses AddressSanitizer, which cannot run under an address-space limit";
  add("A.REC", recipe("ALPHA"));
  add("B.REC", ".TYPE\r\nDS\r\n.TITLE\r\n" + kHugeText + "\r\n");
  add("BOOK.DEF", "old");
  const FolderSnapshot before = without_book_files(snapshot(dir.path()));
  RunOptions options;
  options.memory_limit = kMemoryLimit;
  RunResult result = run(options);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, "ERROR: out of memory\r\n");
  EXPECT_EQ(result.out, kBanner + "Creating .DAT file\r\nAdding A.REC\r\nAdding B.REC\r\n");
  EXPECT_EQ(snapshot(dir.path()), before);
}

}  // namespace
