// Golden runs: each folder under tests/cases is one run of `trevano BOOK`,
// or of another command line.
//
//   in/              the folder the tool runs in (copied to a fresh place;
//                    optional)
//   book-from        names another case whose expected/files are copied
//                    into the folder first (optional), so that a case that
//                    reads a built book reads the one the builder makes now;
//                    a file of in/ then takes the place of one of them
//   args             the arguments, one a line (optional; "BOOK" if absent)
//   program          "trevano-view", "trevano-lint" or "trevano-import" to
//                    run the viewer, the checker or the importer (optional)
//   stdin            what standard input holds (optional; empty if absent)
//   expected/stdout  the exact bytes of standard output
//   expected/stderr  the exact bytes of standard error
//   expected/status  the exit status, in decimal
//   expected/files/  the book files the run leaves (absent if it leaves none)
//
// After a run of trevano the folder must hold exactly the input files, less
// any old BOOK.DAT and BOOK.DEF, plus expected/files; the viewer and the
// checker, which only read, must leave the folder exactly as it was. With TREVANO_UPDATE_GOLDEN=1 in
// the environment the runs rewrite expected/ instead; read that diff
// byte by byte before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/translate_bytes.h"

namespace fs = std::filesystem;

namespace {

// The folders of tests/cases, listed at build time: a new folder makes this
// program rebuild, and so become a test without configuring again.
const std::vector<std::string> kCaseNames = {
#include "golden_cases.inc"
};

std::string read_if_present(const fs::path& path) {
  return fs::exists(path) ? read_file(path.string()) : "";
}

std::vector<std::string> arguments_of(const fs::path& dir) {
  if (!fs::exists(dir / "args")) return {"BOOK"};
  std::vector<std::string> args;
  std::string all = read_file((dir / "args").string());
  for (std::size_t start = 0; start < all.size();) {
    std::size_t end = all.find('\n', start);
    args.push_back(all.substr(start, end - start));
    start = end == std::string::npos ? all.size() : end + 1;
  }
  return args;
}

void update_expected(const fs::path& expected, const RunResult& result,
                     const FolderSnapshot& inputs, const FolderSnapshot& after,
                     const std::string& folder, bool reader) {
  fs::remove_all(expected);
  fs::create_directories(expected);
  write_file((expected / "stdout").string(), result.out);
  write_file((expected / "stderr").string(), result.err);
  write_file((expected / "status").string(), std::to_string(result.status) + "\n");
  for (const auto& [name, what] : after) {
    bool kept = inputs.count(name) && inputs.at(name) == what;
    if (kept && (reader || !is_book_file(name))) continue;
    fs::create_directories(expected / "files");
    fs::copy(fs::path(folder) / name, expected / "files" / name);
  }
}

// Runs one case, with `options` for anything but standard input, and checks
// (or with TREVANO_UPDATE_GOLDEN, rewrites) what it is expected to do.
void check_case(const std::string& name, RunOptions options = {}) {
  const fs::path dir = fs::path(TREVANO_CASES_DIR) / name;
  const fs::path expected = dir / "expected";
  TempDir work;
  if (fs::exists(dir / "book-from")) {
    std::string from = read_file((dir / "book-from").string());
    from.erase(from.find_last_not_of('\n') + 1);
    fs::copy(fs::path(TREVANO_CASES_DIR) / from / "expected" / "files", work.path());
  }
  if (fs::exists(dir / "in")) {
    for (const auto& entry : fs::directory_iterator(dir / "in"))
      fs::copy(entry.path(), fs::path(work.path()) / entry.path().filename(),
               fs::copy_options::recursive | fs::copy_options::copy_symlinks |
                   fs::copy_options::overwrite_existing);
  }
  FolderSnapshot inputs = snapshot(work.path());

  options.stdin_bytes = read_if_present(dir / "stdin");
  const std::string program = read_if_present(dir / "program");
  if (program == "trevano-view\n") options.program = TREVANO_VIEW_BINARY;
  if (program == "trevano-lint\n") options.program = TREVANO_LINT_BINARY;
  if (program == "trevano-import\n") {
#ifdef TREVANO_IMPORT_BINARY
    SKIP_ON_WINDOWS_BUILD("trevano-import is built for Linux only");
    options.program = TREVANO_IMPORT_BINARY;
#else
    GTEST_SKIP() << "trevano-import is not built (it needs nlohmann-json and libxml2)";
#endif
  }
  // The viewer and the checker only read; the builder and the importer
  // write.
  const bool reader = program == "trevano-view\n" || program == "trevano-lint\n";
  RunResult result = run_program(work.path(), arguments_of(dir), options);
  FolderSnapshot after = snapshot(work.path());

  if (std::getenv("TREVANO_UPDATE_GOLDEN")) {
    update_expected(expected, result, inputs, after, work.path(), reader);
    GTEST_SKIP() << "rewrote " << expected;
  }

  EXPECT_EQ(result.out, read_file((expected / "stdout").string()));
  EXPECT_EQ(result.err, read_file((expected / "stderr").string()));
  EXPECT_EQ(std::to_string(result.status) + "\n", read_file((expected / "status").string()));

  FolderSnapshot wanted = reader ? inputs : without_book_files(inputs);
  if (fs::exists(expected / "files")) {
    for (const auto& [file, what] : snapshot((expected / "files").string())) wanted[file] = what;
  }
  EXPECT_EQ(after, wanted);
}

class GoldenRun : public testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, MatchesExpected) { check_case(GetParam()); }

// The complete build under memcheck: any memory error or leak fails the run
// with its own status, and the golden comparison with it.
TEST(GoldenRunUnderValgrind, CompleteBookIsMemoryClean) {
  SKIP_ON_WINDOWS_BUILD("valgrind runs Linux programs");
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "this build uses AddressSanitizer, which valgrind cannot run";
#endif
  if (std::system("command -v valgrind >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "valgrind is not installed";
  RunOptions options;
  options.wrapper = {"valgrind", "--quiet", "--error-exitcode=99", "--leak-check=full",
                     "--errors-for-leak-kinds=definite,indirect"};
  check_case("complete-book", options);
}

// Every recipe of the cases and the examples translates alike whatever the
// size of the reader's buffer: the page, every finding, its line and
// column.
TEST(GoldenRecipes, SameThroughEveryBufferSize) {
  const fs::path cases = TREVANO_CASES_DIR;
  std::size_t recipes = 0;
  for (const fs::path& folder : {cases, cases.parent_path().parent_path() / "examples"})
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      std::string extension = entry.path().extension().string();
      std::transform(extension.begin(), extension.end(), extension.begin(), ::toupper);
      if (!entry.is_regular_file() || extension != ".REC") continue;
      ++recipes;
      EXPECT_EQ(capacity_that_differs(read_file(entry.path().string())), 0u) << entry.path();
    }
  EXPECT_GT(recipes, 0u) << "no recipe found under " << cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenRun, testing::ValuesIn(kCaseNames),
                         [](const testing::TestParamInfo<std::string>& case_info) {
                           std::string name = case_info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
