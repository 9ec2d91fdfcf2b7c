// The programs' one command-line reading, on a small table of its own.
#include "text/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Runs whole argument lists through the parser and compares each result as one string, then checks
// the version answer, the usage layout and the error line. kProgram has one option with a value
// and one without, enough to reach both ways of reading an option. The tests share only this
// constant table, so they can run in any order.
const CommandLine kProgram{"prog",
                           {{"[options] FILE...", ""}},
                           "",
                           {{"--into", "DIR", "write there"}, {"--keep", "", "keep the case"}},
                           ""};

// What a parse gave, in one line: "--into(A) --keep() | x y", or the
// refusal, or which answer.
std::string outcome(const std::vector<std::string>& args) {
  const ParsedArguments parsed = parse_arguments(kProgram, args);
  // An answer is looked at first, so a row that expects one says nothing of `refused`. Whatever
  // does not begin with "Usage: " counts as the version, whose exact form has its own test below.
  if (parsed.answer)
    return parsed.answer->starts_with("Usage: ") ? "answer: usage" : "answer: version";
  if (parsed.refused) return "refused: " + *parsed.refused;
  std::string given;
  // Each option leaves a space behind it and each operand brings one before it, so no options and
  // no operands give a bare "|".
  for (const GivenOption& option : parsed.options)
    given.append(option.name).append("(").append(option.value).append(") ");
  given += "|";
  for (const std::string& operand : parsed.operands) given += " " + operand;
  return given;
}

TEST(CommandLine, ReadsOptionsOperandsAndFaultsByOneSetOfRules) {
  // The argument after --into is its value whatever it looks like, even --help, and --into=B=C is
  // split at the first = alone. Options may follow an operand until --, after which a second -- is
  // an operand too.
  struct Case {
    std::vector<std::string> args;
    const char* outcome;
  } cases[] = {
      {{"--into", "A", "x"}, "--into(A) | x"},
      {{"--into=A", "x"}, "--into(A) | x"},
      {{"--into=", "x"}, "--into() | x"},
      {{"--into", "-x"}, "--into(-x) |"},
      {{"--into", "--help"}, "--into(--help) |"},
      {{"x", "--keep", "--into", "A", "--into=B=C"}, "--keep() --into(A) --into(B=C) | x"},
      {{"-", "--", "--keep", "-x", "--"}, "| - --keep -x --"},
      {{}, "|"},
      {{"--bogus", "x"}, "refused: unknown option --bogus"},
      {{"-k"}, "refused: unknown option -k"},
      {{"--bogus=1"}, "refused: unknown option --bogus"},
      {{"--bog\x1b[2J\xc3\xa9"}, "refused: unknown option --bog\\x1b[2J\\xc3\\xa9"},
      {{"x", "--into"}, "refused: --into needs a value"},
      {{"--keep=yes"}, "refused: --keep takes no value"},
      {{"--help=yes"}, "refused: --help takes no value"},
      {{"--bogus", "--into"}, "refused: unknown option --bogus"},
      {{"x", "--bogus", "--help"}, "answer: usage"},
      {{"--version", "--help"}, "answer: usage"},
      {{"x", "--version"}, "answer: version"},
      {{"--", "--help"}, "| --help"},
  };
  // Of two faults the first is told, but --help wins over an unknown option or a --version before
  // it.
  for (const Case& c : cases)
    EXPECT_EQ(outcome(c.args), c.outcome) << testing::PrintToString(c.args);
}

// Told without a regular expression: GoogleTest's own on Windows knows no
// character classes.
TEST(CommandLine, VersionIsTheProgramsNameAndTheProjectsVersion) {
  const std::string answer = *parse_arguments(kProgram, {"--version"}).answer;
  // Asserted, not expected: a shorter answer would make size() - 6 below wrap around.
  ASSERT_TRUE(answer.starts_with("prog ") && answer.ends_with('\n')) << answer;
  // Drops the five bytes of "prog " and the newline: "prog 1.2\n" has nine bytes, and the three
  // from the fifth on are "1.2".
  const std::string_view version = std::string_view(answer).substr(5, answer.size() - 6);
  EXPECT_NE(version.find('.'), std::string_view::npos) << answer;
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string_view::npos) << answer;
  EXPECT_TRUE(version.front() != '.' && version.back() != '.') << answer;
}

// The synopsis's summaries and the options' help each stand in a column
// three places past the longest thing before them; an option without
// words of its own is left to the rest of the usage to explain.
TEST(CommandLine, UsageIsLaidOutFromTheTable) {
  const CommandLine program{"prog",
                            {{"BOOK", "list BOOK"},
                             {"--long-mode BOOK N", "show\npage N"},
                             {"--plain", ""}},
                            "About the program.\n",
                            {{"--long-mode", "", ""},
                             {"--into", "DIR", "write there,\nmade if missing"},
                             {"--charset", "NAME", "the files' set"}},
                            "Notes.\n"};
  // The longest form ends at 7 + 23 = 30, so summaries start after 33 characters. In the list it
  // is 2 + 14 for "--charset NAME", and help starts after 19; the longer --help row has no words
  // beside it and does not widen the column.
  EXPECT_EQ(usage_text(program),
            "Usage: prog BOOK                 list BOOK\n"
            "       prog --long-mode BOOK N   show\n"
            "                                 page N\n"
            "       prog --plain\n"
            "\n"
            "About the program.\n"
            "\n"
            "  --into DIR       write there,\n"
            "                   made if missing\n"
            "  --charset NAME   the files' set\n"
            "  --help, --version\n"
            "\n"
            "Notes.\n");
  // With no option left to list, the --help row goes too, and empty paragraphs leave no blank
  // lines.
  const CommandLine no_list{"prog", {{"FILE...", ""}}, "", {{"--long-mode", "", ""}}, ""};
  EXPECT_EQ(usage_text(no_list), "Usage: prog FILE...\n");
}

TEST(CommandLine, AFaultIsOneLineThatPointsToTheUsage) {
  EXPECT_EQ(usage_error_line(kProgram, "unknown option --x"),
            "prog: unknown option --x (see prog --help)\n");
}

}  // namespace
