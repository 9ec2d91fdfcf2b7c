// trevano-lint: every fault of every recipe at once, with its file and line.
// It reads recipes and writes nothing but its report.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "translate/recipe_check.h"
#include "translate/recipe_faults.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "bookfiles/recipe_files.h"
#include "text/command_line.h"
#include "text/printable.h"

namespace {

const CommandLine kCommandLine{
    "trevano-lint",
    {{"", "check every recipe file (*.REC) of this folder"}, {"FILE...", "check the files named"}},
    "Prints each fault as FILE:LINE[:COLUMN]: error: MESSAGE, with trevano's own\n"
    "message, and each warning as FILE:LINE[:COLUMN]: warning: MESSAGE.\n"
    "Exit status: 0 no error, 1 errors found, 2 a file could not be read.\n",
    {},
    ""};

constexpr int kClean = 0, kFaultsFound = 1, kTrouble = 2;

// A failed write shows at the flush that main checks.
void write_out(std::string_view text) { (void)write_stdout_text(text); }

// A line on standard error, after what standard output holds.
void complain_plain(const std::string& line) { write_stderr(line + "\n"); }

void complain(const std::string& message) { complain_plain("trevano-lint: " + message); }

// "1 error", "2 errors".
std::string counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Checks one file; false if it could not be read.
bool check_file(RecipeChecker& checker, const std::string& name) {
  const std::string shown = printable(name);
  Result<ReadableFile> file = open_regular_file(name);
  if (!file) {
    complain(shown + ": " + file.reason());
    return false;
  }
  if (checker.check(file->fd.get(), name)) return true;
  complain(shown + ": " + std::string(kUnreadableRecipe));
  return false;
}

int run(const std::vector<std::string>& args) {
  const ParsedArguments parsed = parse_arguments(kCommandLine, args);
  if (parsed.answer) return write_out(*parsed.answer), kClean;
  if (parsed.refused)
    return write_stderr(usage_error_line(kCommandLine, *parsed.refused)), kTrouble;
  std::vector<std::string> names = parsed.operands;
  if (names.empty()) {
    names = find_recipe_files();
    if (names.empty()) {
      complain(std::string(kNoRecipeFiles));
      return kFaultsFound;
    }
  }
  RecipeChecker checker(write_out);
  std::size_t checked = 0;
  bool trouble = false;
  for (const std::string& name : names) {
    if (check_file(checker, name))
      ++checked;
    else
      trouble = true;
  }
  if (checked > 1)
    complain_plain(std::to_string(checked) + " files checked: " +
                   counted(checker.errors(), "error") + ", " +
                   counted(checker.warnings(), "warning"));
  if (trouble) return kTrouble;
  return checker.errors() > 0 ? kFaultsFound : kClean;
}

}  // namespace

// Every way out is here: whatever was thrown is reported, with status 2.
int main(int argc, char** argv) {
  int status;
  try {
    ensure_standard_descriptors();
    status = run(program_arguments(argc, argv));
  } catch (...) {
    complain(message_of(std::current_exception()));
    return kTrouble;
  }
  if (std::fflush(stdout) != 0) {
    complain("cannot write standard output");
    return kTrouble;
  }
  return status;
}
