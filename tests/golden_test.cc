// Golden runs: each folder under tests/cases is one run of `trevano BOOK`.
//
//   in/              the folder the tool runs in (copied to a fresh place)
//   stdin            what standard input holds (optional; empty if absent)
//   expected/stdout  the exact bytes of standard output
//   expected/stderr  the exact bytes of standard error
//   expected/status  the exit status, in decimal
//   expected/files/  the book files the run leaves (absent if it leaves none)
//
// After the run the folder must hold exactly the input files, less any old
// BOOK.DAT and BOOK.DEF, plus expected/files. With TREVANO_UPDATE_GOLDEN=1 in
// the environment the runs rewrite expected/ instead; read that diff
// byte by byte before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TREVANO_CASES_DIR))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_if_present(const fs::path& path) {
  return fs::exists(path) ? read_file(path.string()) : "";
}

void update_expected(const fs::path& expected, const RunResult& result,
                     const FolderSnapshot& inputs, const FolderSnapshot& after,
                     const std::string& folder) {
  fs::remove_all(expected);
  fs::create_directories(expected);
  write_file((expected / "stdout").string(), result.out);
  write_file((expected / "stderr").string(), result.err);
  write_file((expected / "status").string(), std::to_string(result.status) + "\n");
  for (const auto& [name, what] : after) {
    if (inputs.count(name) && inputs.at(name) == what && !is_book_file(name)) continue;
    fs::create_directories(expected / "files");
    fs::copy(fs::path(folder) / name, expected / "files" / name);
  }
}

class GoldenRun : public testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, MatchesExpected) {
  const fs::path dir = fs::path(TREVANO_CASES_DIR) / GetParam();
  const fs::path expected = dir / "expected";
  TempDir work;
  fs::copy(dir / "in", work.path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  FolderSnapshot inputs = snapshot(work.path());

  RunOptions options;
  options.stdin_bytes = read_if_present(dir / "stdin");
  RunResult result = run_trevano(work.path(), {"BOOK"}, options);
  FolderSnapshot after = snapshot(work.path());

  if (std::getenv("TREVANO_UPDATE_GOLDEN")) {
    update_expected(expected, result, inputs, after, work.path());
    GTEST_SKIP() << "rewrote " << expected;
  }

  EXPECT_EQ(result.out, read_file((expected / "stdout").string()));
  EXPECT_EQ(result.err, read_file((expected / "stderr").string()));
  EXPECT_EQ(std::to_string(result.status) + "\n", read_file((expected / "status").string()));

  FolderSnapshot wanted = without_book_files(inputs);
  if (fs::exists(expected / "files")) {
    for (const auto& [name, what] : snapshot((expected / "files").string())) wanted[name] = what;
  }
  EXPECT_EQ(after, wanted);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenRun, testing::ValuesIn(case_names()),
                         [](const testing::TestParamInfo<std::string>& case_info) {
                           std::string name = case_info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
