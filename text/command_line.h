// The command line of the programs beside the builder (trevano-view,
// trevano-lint, trevano-import, trevano-serve), read by one set of rules
// from a table of options per program:
//
//   --name VALUE and --name=VALUE   an option that takes a value
//   --name                          one that takes none
//   --help, --version               anywhere among the options, in every program
//   --                              ends the options
//   -                               an operand (standard input), as is
//                                   anything that does not begin with -
//
// The usage that --help prints is made from the same table, and a command
// line that cannot be run is named in one line that points to --help. The
// builder (trevano BOOK) takes no options and does not use this.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One option of a program's table.
struct OptionRow {
  std::string_view name;        // "--into"
  std::string_view value_name;  // "DIR"; empty for an option that takes no value
  // Its words in the usage's list of options; "\n" starts a line. Empty
  // for an option that the rest of the usage already explains (the
  // viewer's modes, which are its synopsis): it is left out of the list.
  std::string_view help;
};

// A line of the synopsis: what follows the program's name (may be empty:
// the program alone), and what that does, beside it (may be empty; "\n"
// starts a line).
struct SynopsisLine {
  std::string form;
  std::string summary;
};

// A program's command line, and the usage made from it: the synopsis, the
// paragraphs about the program, the list of options, the paragraphs after
// it, each a blank line from the one before.
struct CommandLine {
  std::string_view program;  // "trevano-import"
  std::vector<SynopsisLine> synopsis;
  std::string_view about;
  std::vector<OptionRow> options;
  std::string_view notes;
};

// An option as given: its row's name, and its value ("" for one that
// takes none).
struct GivenOption {
  std::string_view name;
  std::string value;
};

struct ParsedArguments {
  std::vector<GivenOption> options;  // in the order given, repeats kept
  std::vector<std::string> operands;
  // What --help (the usage) or --version (the version line) prints in
  // place of a run, which then ends with status 0.
  std::optional<std::string> answer;
  // Why the command line cannot be run ("unknown option --x", "--into
  // needs a value"), when there is no answer.
  std::optional<std::string> refused;
};

ParsedArguments parse_arguments(const CommandLine& line, const std::vector<std::string>& args);

std::string usage_text(const CommandLine& line);

// The one line that reports a command line that cannot be run, with a
// pointer to the usage: "trevano-view: WHAT (see trevano-view --help)\n".
std::string usage_error_line(const CommandLine& line, std::string_view what);
