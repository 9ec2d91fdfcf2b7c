// The programs beside the builder read their command lines alike: --help
// and --version wherever they stand, a value after the option or after
// "=", and a fault in one line that points to --help, with status 2.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Program {
  std::string name;
  std::string binary;
  std::string valued_option;  // one that takes a value; empty if it has none
  // When false, the program is skipped while the Windows build is under test.
  bool built_for_windows;
};

// The importer and the server join the list only when the build defines the macro for their
// binary, so the tests still compile without them.
std::vector<Program> programs() {
  std::vector<Program> all = {{"trevano-view", TREVANO_VIEW_BINARY, "--charset", true},
                              {"trevano-lint", TREVANO_LINT_BINARY, "--format", true}};
#ifdef TREVANO_IMPORT_BINARY
  all.push_back({"trevano-import", TREVANO_IMPORT_BINARY, "--into", false});
#endif
#ifdef TREVANO_SERVE_BINARY
  all.push_back({"trevano-serve", TREVANO_SERVE_BINARY, "--port", false});
#endif
  return all;
}

// Each call works in a TempDir of its own where no BOOK is written, so the answers checked below
// cannot rest on a book being there.
RunResult run(const Program& program, const std::vector<std::string>& args) {
  TempDir work;
  RunOptions options;
  options.program = program.binary;
  return run_program(work.path(), args, options);
}

TEST(ProgramCommandLines, EveryProgramAnswersAndRefusesAlike) {
  for (const Program& program : programs()) {
    SCOPED_TRACE(program.name);
    if (!program.built_for_windows && testing_windows_build()) continue;
    // The option follows an operand, so a parser that stopped at the first operand would fail
    // here.
    const RunResult help = run(program, {"BOOK", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, testing::StartsWith("Usage: " + program.name + " "));
    EXPECT_EQ(help.err, "");

    const RunResult version = run(program, {"BOOK", "--version"});
    EXPECT_EQ(version.status, 0);
    // MatchesRegex must match the whole output: "trevano-view 1.0" and a line feed passes, a
    // second line does not.
    EXPECT_THAT(version.out, testing::MatchesRegex(program.name + " [0-9]+\\.[0-9]+\n"));

    const std::string pointer = " (see " + program.name + " --help)\n";
    const RunResult unknown = run(program, {"--bogus", "BOOK"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, program.name + ": unknown option --bogus" + pointer);
    EXPECT_EQ(unknown.out, "");
    if (program.valued_option.empty()) continue;

    // BOOK goes first because, placed after the option, it would be taken as the value.
    const RunResult missing = run(program, {"BOOK", program.valued_option});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err,
              program.name + ": " + program.valued_option + " needs a value" + pointer);
  }
}

TEST(ProgramCommandLines, TheViewerTakesAValueAfterEquals) {
  TempDir work;
  // Without the recursive option, fs::copy puts the files directly inside the book's folder into
  // the work folder.
  fs::copy(TREVANO_BUILT_BOOK, work.path());
  const RunResult apart = run_view(work.path(), {"--charset", "latin1", "BOOK", "1"});
  const RunResult joined = run_view(work.path(), {"--charset=latin1", "BOOK", "1"});
  // Stops the test here, so that joined.out is only compared with the output of a run that
  // succeeded.
  ASSERT_EQ(apart.status, 0) << apart.err;
  EXPECT_EQ(joined.status, 0);
  EXPECT_EQ(joined.out, apart.out);
}

}  // namespace
