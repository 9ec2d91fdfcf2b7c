// trevano-lint: every fault of every recipe at once, with its file and line.
// It reads recipes and writes nothing but its report.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bookfiles/recipe_files.h"
#include "lint/lint_report.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "text/color_choice.h"
#include "text/command_line.h"
#include "text/printable.h"
#include "translate/recipe_check.h"
#include "translate/recipe_faults.h"

namespace {

constexpr std::string_view kFormatOption = "--format", kStdinNameOption = "--stdin-name";
constexpr std::string_view kStandardInput = "-";

const CommandLine kCommandLine{
    "trevano-lint",
    {{"[OPTION]... [FILE|DIR|-]...", ""}},
    "Checks the files named, the recipe files (*.REC) of each folder as trevano\n"
    "finds them, and the recipe on standard input (-); without names, the recipe\n"
    "files of this folder.\n"
    "Prints each fault as FILE:LINE[:COLUMN]: error: MESSAGE [RULE], with trevano's\n"
    "own message, and each warning as FILE:LINE[:COLUMN]: warning: MESSAGE [RULE].\n",
    {{kFormatOption, "gcc|json|sarif", "the report's form (gcc: the lines above)"},
     {kStdinNameOption, "NAME", "the name of standard input's recipe in the report\n(- by default)"},
     kColorOption},
    "Exit status: 0 no error, 1 errors found (or a folder with no recipe file),\n"
    "2 a usage error or a file that could not be read.\n"};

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

// What the options ask, or why they cannot be run.
struct LintOptions {
  ReportFormat format = ReportFormat::kGcc;
  ColorWhen color = ColorWhen::kAuto;
  std::string stdin_name{kStandardInput};
  std::string refused;
};

LintOptions options_given(const ParsedArguments& parsed) {
  LintOptions options;
  for (const auto& [name, value] : parsed.options) {
    if (name == kFormatOption) {
      if (auto format = report_format_named(value)) options.format = *format;
      else options.refused = "--format takes gcc, json or sarif";
    } else if (name == kColorOption.name) {
      if (auto when = color_when_named(value)) options.color = *when;
      else options.refused = "--color takes auto, always or never";
    } else if (name == kStdinNameOption) {
      options.stdin_name = value;
    }
  }
  std::size_t stdin_count = 0;
  for (const std::string& operand : parsed.operands) stdin_count += operand == kStandardInput;
  if (stdin_count > 1) options.refused = "standard input (-) can be read only once";
  return options;
}

// One run's checking: each argument in turn, its findings to the report.
class Lint {
 public:
  explicit Lint(LintReport& report)
      : checker_([&report](const RecipeFinding& finding) { report.add(finding); }) {}

  // An argument: "-", a folder or a file.
  void check_argument(const std::string& name, const std::string& stdin_name) {
    if (name == kStandardInput) return check_stdin(stdin_name);
    if (is_folder(name)) return check_folder(name, name);
    check_file(name);
  }

  // The recipe files of `folder`, named in the report after `shown`
  // ("" for the current folder: the names alone).
  void check_folder(const std::string& folder, const std::string& shown) {
    Result<std::vector<std::string>> names = recipe_files_in(folder);
    const std::string said = shown.empty() ? "" : printable(shown) + ": ";
    if (!names) return read_failed(said + std::string(kCannotReadFolder) + ": " + names.reason());
    if (names->empty()) {
      complain(said + std::string(kNoRecipeFiles));
      no_recipes_ = true;
    }
    for (const std::string& name : *names) check_file(shown.empty() ? name : in_folder(shown, name));
  }

  int status() const {
    if (trouble_) return kTrouble;
    return checker_.errors() > 0 || no_recipes_ ? kFaultsFound : kClean;
  }

  // The last line of a run that checked more than one file.
  void summarize() const {
    if (checked_ > 1)
      complain_plain(std::to_string(checked_) + " files checked: " +
                     counted(checker_.errors(), "error") + ", " +
                     counted(checker_.warnings(), "warning"));
  }

 private:
  // A recipe of a folder, joined by "/" on every system (Windows takes it
  // too): the report's names are the same everywhere, and a SARIF URI
  // needs it. A folder given with "/" at its end gets no second.
  static std::string in_folder(const std::string& folder, const std::string& name) {
    return folder + (folder.ends_with('/') ? "" : "/") + name;
  }

  void check_file(const std::string& name) {
    Result<ReadableFile> file = open_regular_file(name);
    if (!file) return read_failed(printable(name) + ": " + file.reason());
    checked(checker_.check(file->fd.get(), name), name);
  }

  void check_stdin(const std::string& name) {
    checked(checker_.check(0, name, RecipeSource::FileKind::kAny), name);
  }

  void checked(bool read, const std::string& name) {
    if (read) ++checked_;
    else read_failed(printable(name) + ": " + std::string(kUnreadableRecipe));
  }

  void read_failed(const std::string& message) {
    complain(message);
    trouble_ = true;
  }

  RecipeChecker checker_;
  std::size_t checked_ = 0;
  bool trouble_ = false, no_recipes_ = false;
};

bool color_wanted(ColorWhen when) {
  return writes_color(when, stdout_is_terminal(), {std::getenv("NO_COLOR"), std::getenv("TERM")});
}

int run(const std::vector<std::string>& args) {
  const ParsedArguments parsed = parse_arguments(kCommandLine, args);
  if (parsed.answer) return write_out(*parsed.answer), kClean;
  const LintOptions options = options_given(parsed);
  if (parsed.refused || !options.refused.empty())
    return write_stderr(usage_error_line(kCommandLine, parsed.refused.value_or(options.refused))),
           kTrouble;
  LintReport report(options.format, color_wanted(options.color), write_out);
  Lint lint(report);
  if (parsed.operands.empty()) lint.check_folder(".", "");
  for (const std::string& name : parsed.operands) lint.check_argument(name, options.stdin_name);
  report.finish();
  lint.summarize();
  return lint.status();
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
