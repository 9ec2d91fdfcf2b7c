// The bash completion made for each program completes its options and
// their values from the program's own table: bash is run with the script
// sourced, the words of a command line in COMP_WORDS, and the completion
// function called, as bash calls it at a Tab.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_tool.h"

namespace {

struct Case {
  std::string program;
  std::string binary;
  std::vector<std::string> words;  // after the program's name; the last is completed
  std::vector<std::string> completions;
};

std::vector<Case> cases() {
  std::vector<Case> all = {
      {"trevano-view", TREVANO_VIEW_BINARY, {"--ch"}, {"--check", "--charset"}},
      {"trevano-view", TREVANO_VIEW_BINARY, {"--charset", "l"}, {"latin1"}},
      {"trevano-lint", TREVANO_LINT_BINARY, {"--fo"}, {"--format"}},
      {"trevano-lint", TREVANO_LINT_BINARY, {"--format", ""}, {"gcc", "json", "sarif"}},
      // bash splits --color=al at the "=".
      {"trevano-lint", TREVANO_LINT_BINARY, {"--color", "=", "al"}, {"always"}},
  };
#ifdef TREVANO_IMPORT_BINARY
  all.push_back({"trevano-import", TREVANO_IMPORT_BINARY, {"--in"}, {"--into"}});
#endif
#ifdef TREVANO_SERVE_BINARY
  all.push_back({"trevano-serve", TREVANO_SERVE_BINARY, {"--ho"}, {"--host"}});
#endif
  return all;
}

// What the completion of `program` offers for the last of `words`, and
// the completion that bash holds for the program's name, a line each.
std::vector<std::string> completed(const Case& c) {
  std::vector<std::string> args = {
      "--norc", "--noprofile", "-c",
      "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _trevano_complete;"
      " printf '%s\\n' \"${COMPREPLY[@]}\"; complete -p " + c.program,
      "bash", TREVANO_BUILD_DIR "/completion/bash/" + c.program, c.binary};
  args.insert(args.end(), c.words.begin(), c.words.end());
  RunOptions options;
  options.program = "bash";
  RunResult result = run_program(".", args, options);
  EXPECT_EQ(result.status, 0) << result.err;
  std::vector<std::string> lines;
  std::istringstream out(result.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

TEST(BashCompletion, CompletesEachProgramsOptionsAndTheirValues) {
  SKIP_ON_WINDOWS_BUILD("the completions are for the shells of Unix");
  for (const Case& c : cases()) {
    std::vector<std::string> expected = c.completions;
    expected.push_back("complete -o filenames -F _trevano_complete " + c.program);
    EXPECT_EQ(completed(c), expected) << c.program << " " << testing::PrintToString(c.words);
  }
}

}  // namespace
