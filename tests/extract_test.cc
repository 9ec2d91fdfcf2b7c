// trevano-view --extract end to end: a book turned back into recipe files
// that trevano rebuilds into the same book, byte for byte; and an extract
// that cannot finish leaves nothing behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <csignal>
#include <random>

#include "tests/support/book_bytes.h"
#include "tests/support/case_name.h"
#include "tests/support/fault_points.h"
#include "tests/support/recipes.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

RunResult view(const std::string& folder, const std::vector<std::string>& args,
               RunOptions options = {}) {
  return run_view(folder, args, std::move(options));
}

// Builds the recipes of `recipes` (a folder) into a book, extracts it, builds
// the extracted recipes, and compares the two books. False if trevano could
// not build the recipes in the first place.
bool expect_round_trip(const fs::path& recipes, const std::string& cookbook_name) {
  SCOPED_TRACE(recipes.string());
  TempDir work;
  for (const auto& entry : fs::directory_iterator(recipes))
    if (entry.is_regular_file()) fs::copy(entry.path(), work.path());
  RunOptions typed;
  typed.stdin_bytes = cookbook_name + "\n";
  RunResult built = run_program(work.path(), {"BOOK"}, typed);
  if (built.status != 0) return false;  // only a book trevano can build

  RunResult extracted = view(work.path(), {"--extract", "BOOK", "OUT"});
  EXPECT_EQ(extracted.status, 0) << extracted.err;
  RunResult rebuilt = run_program(work.file("OUT"), {"BOOK"}, typed);
  EXPECT_EQ(rebuilt.status, 0) << rebuilt.err;
  EXPECT_EQ(read_file(work.file("OUT/BOOK.DAT")), read_file(work.file("BOOK.DAT")));
  EXPECT_EQ(read_file(work.file("OUT/BOOK.DEF")), read_file(work.file("BOOK.DEF")));
  return true;
}

TEST(ExtractRoundTrip, GoldenCasesAndExamples) {
  int books = 0;
  for (const auto& entry : fs::directory_iterator(TREVANO_CASES_DIR)) {
    if (!fs::exists(entry.path() / "in")) continue;
    const fs::path typed = entry.path() / "stdin";
    std::string name = fs::exists(typed) ? read_file(typed.string()) : "";
    if (name.ends_with('\n')) name.pop_back();
    books += expect_round_trip(entry.path() / "in", name);
  }
  books += expect_round_trip(fs::path(TREVANO_SOURCE_DIR) / "examples", "Trevano Kitchen Favourites");
  EXPECT_GE(books, 4);
}

// Generated folders of recipes, their lines drawn from every kind of text a
// page can hold: markup, text that looks like markup, dots, braces,
// backslashes, control bytes, 8-bit bytes, long lines.
TEST(ExtractRoundTrip, GeneratedBooks) {
  const std::vector<std::string> body = {
      "", "plain text", ".Heading", ".", "x{IG}tail with } and {IG}", "{IG}", "\\IT{span}",
      "a \\IT{b} c \\IT{} d", "{TAB} and {END} as text", "\\IT{.TYPE} in a span", " .indented",
      "\\IT{\x1a}", "caf\x82 cr\x8a" "me", "tab\there", "back\\slash {brace}", "\\I\\IT{x}T{",
      "\\IT{_}_", "ends in cr\r", std::string(1000, 'w'), "x{IG}" + std::string(70000, 't')};
  const std::vector<std::string> titles = {"PIE", "../x", "/etc/x", ".hidden", "A/B", "",
                                           "caf\x82", std::string(300, 'T')};
  std::mt19937 random(7);
  for (int book = 0; book < 30; ++book) {
    TempDir folder;
    const int recipes = 1 + static_cast<int>(random() % 6);
    for (int r = 0; r < recipes; ++r) {
      std::string recipe;
      auto line = [&](const std::string& text) { recipe += text + (random() % 3 ? "\r\n" : "\n"); };
      for (int i = static_cast<int>(random() % 3); i > 0; --i) line(body[random() % body.size()]);
      line(".TYPE");
      line(random() % 2 ? "DS" : "A B");
      line(".TITLE");
      line(titles[random() % titles.size()]);
      line(".SHORTDESC");
      line(body[random() % body.size()]);
      for (int i = static_cast<int>(random() % 8); i > 0; --i) line(body[random() % body.size()]);
      write_file(folder.file("R" + std::to_string(r) + ".REC"), recipe);
    }
    EXPECT_TRUE(expect_round_trip(folder.path(),
                                  "Book " + std::to_string(book) + " \x82 'quoted' 50%"));
  }
}

const fs::path kBook = TREVANO_BUILT_BOOK;

TEST(ExtractRefuses, AFolderThatIsNotEmptyOrCannotBeMade) {
  TempDir work;
  fs::copy(kBook, work.path());
  fs::create_directory(work.file("FULL"));
  write_file(work.file("FULL/theirs.txt"), "keep");
  const FolderSnapshot before = snapshot(work.path());

  RunResult full = view(work.path(), {"--extract", "BOOK", "FULL"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "trevano-view: FULL: the folder is not empty\n");
  RunResult nowhere = view(work.path(), {"--extract", "BOOK", "NO/SUCH/FOLDER"});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err, "trevano-view: NO/SUCH/FOLDER: No such file or directory\n");
  EXPECT_EQ(snapshot(work.path()), before);
  EXPECT_EQ(snapshot(work.file("FULL")), (FolderSnapshot{{"theirs.txt", "file:keep"}}));

  fs::create_directory(work.file("EMPTY"));
  RunResult into_empty = view(work.path(), {"--extract", "BOOK", "EMPTY"});
  EXPECT_EQ(into_empty.status, 0) << into_empty.err;
  EXPECT_EQ(snapshot(work.file("EMPTY")).size(), 3u);
}

// Each write and close of the extract fails in turn, and then each link
// that names a file: the run ends with an error and takes back every file
// it wrote, and the folder it made.

class ExtractFaults : public testing::TestWithParam<FaultKind> {};

TEST_P(ExtractFaults, AFailureLeavesNothing) {
  SKIP_ON_WINDOWS_BUILD("fault injection preloads a library, which Windows does not do");
  TempDir work;
  fs::copy(kBook, work.path());
  const FolderSnapshot before = snapshot(work.path());
  const int failed_calls = for_each_fault_point(
      GetParam().kind, GetParam().error,
      [&](RunOptions options) {
        return view(work.path(), {"--extract", "BOOK", "OUT"}, std::move(options));
      },
      [&](const RunResult& result, int n) {
        SCOPED_TRACE("call " + std::to_string(n) + " failing");
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(": file write failed: "), std::string::npos) << result.err;
        EXPECT_EQ(snapshot(work.path()), before);
      },
      [&](const RunResult& result) {
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(snapshot(work.file("OUT")).size(), 3u);
      });
  EXPECT_GE(failed_calls, 3);
}

INSTANTIATE_TEST_SUITE_P(Calls, ExtractFaults,
                         testing::Values(FaultKind{"WriteOrClose", "TREVANO_FAULT_AT", ENOSPC},
                                         FaultKind{"Link", "TREVANO_LINK_FAULT_AT", EIO}),
                         CaseName());

// A page no recipe can give is written as closely as it can be, and named.
TEST(ExtractProblems, PageWithoutAHeaderIsWrittenAndReported) {
  TempDir work;
  write_file(work.file("BOOK.DAT"), read_file((kBook / "BOOK.DAT").string()) + record("loose\n"));
  fs::copy(kBook / "BOOK.DEF", work.path());
  RunResult result = view(work.path(), {"--extract", "BOOK", "OUT"});
  EXPECT_EQ(result.status, 1);
  // The path is joined with the system's separator.
  const std::string path = testing_windows_build() ? "OUT\\004.REC" : "OUT/004.REC";
  EXPECT_EQ(result.err, "trevano-view: BOOK.DAT: page 4 (" + path +
                            "): the page has no header block that a recipe can give, so the "
                            "recipe written does not build\n");
  EXPECT_EQ(read_file(work.file("OUT/004.REC")), "loose\r\n");
  EXPECT_EQ(result.out, "");  // no rebuild line for a folder that does not rebuild
}

// The rebuild line, run as printed, types the cookbook name back byte for
// byte: a one-page book, and a name that begins with "-", which printf
// would take for an option.
TEST(ExtractRebuildLine, RunAsPrintedGivesTheSameDefinition) {
  SKIP_ON_WINDOWS_BUILD("the rebuild line is a POSIX shell command");
  for (const std::string name : {"-n Book", "Plain", "--help 50% \\ \x82"}) {
    SCOPED_TRACE(name);
    TempDir work;
    write_file(work.file("ONE.REC"), header_sections("DS", "ONE", "d"));
    RunOptions typed;
    typed.stdin_bytes = name + "\n";
    ASSERT_EQ(run_program(work.path(), {"BOOK"}, typed).status, 0);
    RunResult extracted = view(work.path(), {"--extract", "BOOK", "OUT"});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    const std::string marker = "run there:\n  ";
    const std::size_t at = extracted.out.find(marker);
    ASSERT_NE(at, std::string::npos) << extracted.out;
    std::string command = extracted.out.substr(at + marker.size());
    command.pop_back();  // its line feed
    command.replace(command.find("| trevano"), 9, std::string("| '") + TREVANO_BINARY + "'");
    RunOptions shell;
    shell.program = "/bin/sh";
    RunResult rebuilt = run_program(work.file("OUT"), {"-c", command}, shell);
    EXPECT_EQ(rebuilt.status, 0) << rebuilt.err;
    EXPECT_EQ(read_file(work.file("OUT/BOOK.DEF")), read_file(work.file("BOOK.DEF")));
    EXPECT_EQ(read_file(work.file("OUT/BOOK.DAT")), read_file(work.file("BOOK.DAT")));
  }
}

TEST(ExtractRefuses, AnEmptyBook) {
  TempDir work;
  write_file(work.file("BOOK.DAT"), "");
  fs::copy(kBook / "BOOK.DEF", work.path());
  RunResult result = view(work.path(), {"--extract", "BOOK", "OUT"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "trevano-view: BOOK.DAT: holds no pages\n");
  EXPECT_FALSE(fs::exists(work.file("OUT")));
}

// Interrupted mid-book, the extract takes back every file it wrote and the
// folder it made. Its notes on standard error, which the test does not
// read, fill the pipe and hold it mid-book until the signal comes.
TEST(ExtractInterrupted, TakesBackEveryFileAndTheFolder) {
  SKIP_ON_WINDOWS_BUILD("POSIX signals");
  TempDir work;
  std::string loose_pages;
  for (int i = 0; i < 3000; ++i) loose_pages += record("loose\n");
  write_file(work.file("BOOK.DAT"), loose_pages);
  fs::copy(kBook / "BOOK.DEF", work.path());
  const FolderSnapshot before = snapshot(work.path());
  RunOptions options;
  options.program = TREVANO_VIEW_BINARY;
  ToolProcess tool(work.path(), {"--extract", "BOOK", "OUT"}, options);
  ASSERT_TRUE(wait_for_entry(work.file("OUT/0100.REC")));
  kill(tool.pid(), SIGINT);
  RunResult result = tool.finish();
  EXPECT_EQ(result.signal, SIGINT);
  EXPECT_EQ(snapshot(work.path()), before);
}

}  // namespace
