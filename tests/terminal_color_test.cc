// Colour as Unix programs write it: on a terminal (a pseudo-terminal that
// script(1) opens), trevano-view's bold and underline and trevano-lint's
// coloured levels are written unless NO_COLOR is set, TERM is dumb or
// --color=never says otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// `words` quoted for the shell that script(1) runs the command in.
std::string shell_command(const std::vector<std::string>& words) {
  std::string command;
  for (const std::string& word : words) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += (command.empty() ? "" : " ") + quoted + "'";
  }
  return command;
}

// Runs `program` with `args` in `folder`, its standard output a terminal.
RunResult run_on_terminal(const std::string& folder, const std::string& program,
                          const std::vector<std::string>& args,
                          const std::vector<std::string>& environment) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  RunOptions options;
  options.program = "script";
  options.environment = environment;
  return run_program(folder, {"-q", "-e", "-c", shell_command(words), "/dev/null"}, options);
}

struct Case {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  std::vector<std::string> environment;
  bool escapes;
};

class OnATerminal : public testing::TestWithParam<Case> {};

TEST_P(OnATerminal, EscapesOnlyWhereWanted) {
  SKIP_ON_WINDOWS_BUILD("script(1) opens a POSIX pseudo-terminal");
  if (std::system("command -v script >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "script is not installed (Debian: bsdutils)";
  TempDir dir;
  fs::copy(TREVANO_BUILT_BOOK, dir.path());
  write_file(dir.file("PIE.REC"), ".TYPE\nDS\n.TITLE\nA PIE\n.SHORTDESC\nPie\n");
  const Case& c = GetParam();
  RunResult result = run_on_terminal(dir.path(), c.program, c.args, c.environment);
  ASSERT_NE(result.out, "") << result.err;
  EXPECT_EQ(result.out.find("\x1b[") != std::string::npos, c.escapes) << result.out;
}

const std::vector<std::string> kColorWelcome = {"TERM=xterm", "NO_COLOR="};

INSTANTIATE_TEST_SUITE_P(
    Programs, OnATerminal,
    testing::Values(
        Case{"ViewPage", TREVANO_VIEW_BINARY, {"BOOK", "1"}, kColorWelcome, true},
        Case{"ViewNoColor", TREVANO_VIEW_BINARY, {"BOOK", "1"}, {"TERM=xterm", "NO_COLOR=1"}, false},
        Case{"ViewDumbTerminal", TREVANO_VIEW_BINARY, {"BOOK", "1"}, {"TERM=dumb", "NO_COLOR="}, false},
        Case{"ViewNever", TREVANO_VIEW_BINARY, {"--color=never", "BOOK", "1"}, kColorWelcome, false},
        Case{"LintLevels", TREVANO_LINT_BINARY, {"PIE.REC"}, kColorWelcome, true},
        Case{"LintNoColor", TREVANO_LINT_BINARY, {"PIE.REC"}, {"TERM=xterm", "NO_COLOR=1"}, false},
        Case{"LintNever", TREVANO_LINT_BINARY, {"--color", "never", "PIE.REC"}, kColorWelcome, false}),
    CaseName());

}  // namespace
