// End-to-end runs interrupted by a signal: mid-build and at the prompt, the
// run removes what it made and ends by that signal; an ignored signal stays
// ignored.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "tests/support/recipes.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kPrompt = "Enter a name for the cookbook: ";

enum class Phase { kMidBuild, kAtPrompt };

struct Case {
  int signal_number;
  Phase phase;

  std::string name() const {
    const std::map<int, std::string> names = {
        {SIGINT, "Int"}, {SIGTERM, "Term"}, {SIGHUP, "Hup"}, {SIGPIPE, "Pipe"}, {SIGXFSZ, "Xfsz"}};
    return names.at(signal_number) + (phase == Phase::kMidBuild ? "MidBuild" : "AtPrompt");
  }
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name(); }
};

std::string case_name(const testing::TestParamInfo<Case>& case_info) { return case_info.param.name(); }

// Enough recipes with long names that their "Adding" lines fill the output
// pipe: while the test does not read it, the build cannot get past them.
void add_many_recipes(const TempDir& dir) {
  for (int i = 0; i < 400; ++i) {
    std::string number = std::to_string(1000 + i);
    write_file(dir.file(std::string(200, 'r') + number + ".REC"), recipe("R" + number));
  }
}

class Interrupted : public testing::TestWithParam<Case> {};

TEST_P(Interrupted, LeavesTheFolderAsItWasAndEndsByTheSignal) {
  SKIP_ON_WINDOWS_BUILD("POSIX signals; Wine cannot raise console interrupts");
  TempDir dir;
  write_file(dir.file("NOTES.TXT"), "not a recipe");
  if (GetParam().phase == Phase::kMidBuild)
    add_many_recipes(dir);
  else
    write_file(dir.file("A.REC"), recipe("ALPHA"));
  const FolderSnapshot before = snapshot(dir.path());

  RunOptions options;
  options.stdin_pipe = true;
  ToolProcess tool(dir.path(), {"BOOK"}, options);
  if (GetParam().phase == Phase::kMidBuild)
    ASSERT_TRUE(wait_for_entry(dir.file("TMP1.$$$")));
  else
    ASSERT_TRUE(tool.wait_for_output_ending(kPrompt));
  kill(tool.pid(), GetParam().signal_number);
  RunResult result = tool.finish();

  EXPECT_EQ(result.signal, GetParam().signal_number);
  EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         testing::Values(Case{SIGINT, Phase::kMidBuild},
                                         Case{SIGTERM, Phase::kMidBuild},
                                         Case{SIGHUP, Phase::kMidBuild},
                                         Case{SIGPIPE, Phase::kMidBuild},
                                         Case{SIGXFSZ, Phase::kMidBuild},
                                         Case{SIGINT, Phase::kAtPrompt},
                                         Case{SIGTERM, Phase::kAtPrompt},
                                         Case{SIGHUP, Phase::kAtPrompt},
                                         Case{SIGPIPE, Phase::kAtPrompt},
                                         Case{SIGXFSZ, Phase::kAtPrompt}),
                         case_name);

// `trevano BOOK | head -n 2`: the reader of standard output goes away
// mid-build, the next progress line raises SIGPIPE.
TEST(OutputReaderGone, LeavesTheFolderAsItWasAndEndsBySigpipe) {
  SKIP_ON_WINDOWS_BUILD("SIGPIPE is a POSIX signal");
  TempDir dir;
  add_many_recipes(dir);
  const FolderSnapshot before = snapshot(dir.path());
  RunOptions options;
  options.stdin_pipe = true;
  ToolProcess tool(dir.path(), {"BOOK"}, options);
  ASSERT_TRUE(wait_for_entry(dir.file("TMP1.$$$")));
  tool.close_output();
  RunResult result = tool.finish();

  EXPECT_EQ(result.signal, SIGPIPE);
  EXPECT_EQ(snapshot(dir.path()), before);
}

// The reader of standard output goes away right after the prompt: the last
// line, written once the book is complete, raises SIGPIPE, and the run
// still takes its book away.
TEST(OutputReaderGone, AtTheLastLineLeavesNothing) {
  SKIP_ON_WINDOWS_BUILD("SIGPIPE is a POSIX signal");
  TempDir dir;
  write_file(dir.file("A.REC"), recipe("ALPHA"));
  const FolderSnapshot before = snapshot(dir.path());
  RunOptions options;
  options.stdin_pipe = true;
  ToolProcess tool(dir.path(), {"BOOK"}, options);
  ASSERT_TRUE(tool.wait_for_output_ending(kPrompt));
  tool.close_output();
  tool.send_stdin_and_close("Name\n");
  RunResult result = tool.finish();

  EXPECT_EQ(result.signal, SIGPIPE);
  EXPECT_EQ(snapshot(dir.path()), before);
}

// A file size limit whose signal is not ignored: the first write past it
// raises SIGXFSZ, wherever it falls.
TEST(FileSizeLimitSignal, LeavesTheFolderAsItWasAndEndsBySigxfsz) {
  SKIP_ON_WINDOWS_BUILD("file size limits are POSIX");
  TempDir dir;
  for (const char* name : {"A.REC", "B.REC", "C.REC"}) write_file(dir.file(name), recipe(name));
  const FolderSnapshot before = snapshot(dir.path());
  for (long limit : {0L, 100L, 250L}) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    RunOptions options;
    options.stdin_bytes = "Name\n";
    options.file_size_limit = limit;
    options.file_size_signal = true;
    RunResult result = run_program(dir.path(), {"BOOK"}, options);
    EXPECT_EQ(result.signal, SIGXFSZ);
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

TEST(InterruptIgnored, RunStartedWithSigintIgnoredCompletes) {
  SKIP_ON_WINDOWS_BUILD("POSIX signals");
  TempDir dir;
  write_file(dir.file("A.REC"), recipe("ALPHA"));
  RunOptions options;
  options.stdin_pipe = true;
  options.ignored_signals = {SIGINT};
  ToolProcess tool(dir.path(), {"BOOK"}, options);
  ASSERT_TRUE(tool.wait_for_output_ending(kPrompt));
  kill(tool.pid(), SIGINT);
  tool.send_stdin_and_close("Kept\n");
  RunResult result = tool.finish();

  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read_file(dir.file("BOOK.DEF")), "name: Kept\r\ncompressed: 0\r\n");
  EXPECT_TRUE(std::filesystem::exists(dir.file("BOOK.DAT")));
}

}  // namespace
