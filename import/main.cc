// trevano-import: the recipes people already have (web pages and JSON
// with schema.org JSON-LD, MealMaster and MasterCook files) as recipe
// files that trevano builds. It overwrites no file unless asked to
// replace one of the same title, and writes each file whole or not at all.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/input_reader.h"
#include "import/recipe_folder.h"
#include "import/source_maker.h"
#include "import/text_fields.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "text/command_line.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kAllImported = 0, kSomeTrouble = 1, kUsageError = 2;

const CommandLine kCommandLine{
    "trevano-import",
    {{"[options] FILE...", ""}},
    "Turns web pages and JSON files with schema.org recipes, MealMaster files and\n"
    "MasterCook exports into recipe files (*.REC) that trevano builds. The format\n"
    "is told by the content; - reads standard input.\n",
    {
        {"--into", "DIR", "write the recipe files into DIR, made if missing\n(default: this folder)"},
        {"--replace", "",
         "replace a file of the same title that is already there\n(default: write the new one beside it)"},
        {"--type", "CODE", "give every recipe this type code (1 to 3 characters)"},
        {"--types", "FILE", "the user's type codes: lines of \"category = CODE\""},
        {"--charset", "NAME", "the files' character set: cp437 (default), utf-8, latin1"},
        {"--from", "NAME",
         "the inputs' character set where not UTF-8: cp437,\ncp1252 (windows-1252), latin1 "
         "(iso-8859-1); default: the\nformat's own"},
        {"--keep-case", "", "keep the title's case (default: upper case)"},
        {"--dry-run", "", "read and check everything, write nothing"},
    },
    "An option's value may also follow it after \"=\" (--into=DIR). Ctrl-C stops\n"
    "after the recipe being written, with the summary of what was.\n"};

struct Options {
  std::string into = ".";
  TypeCodes types;
  SourceOptions source;
  InputOptions input;
  bool dry_run = false;
  bool replace = false;
  std::vector<std::string> files;
};

[[noreturn]] void usage_error(const std::string& what) { throw UsageError(what); }

// Thrown at the next recipe once Ctrl-C has been pressed.
struct Interrupted {};

void complain(const std::string& line) { write_stderr(line + "\n"); }

// A message in the form compilers and trevano-lint give theirs:
// "FILE:LINE: error: why", so that editors and scripts find the place.
void complain_at(const std::string& where, std::string_view severity, const std::string& why) {
  complain(where + ": " + std::string(severity) + ": " + why);
}

// The program's own trouble, in no input: named by the program.
void complain_of_run(const std::string& why) { complain_at("trevano-import", "error", why); }

void write_out(std::string_view text) {
  if (!write_stdout_text(text)) fail("cannot write standard output");
}

void say(const std::string& line) { write_out(line + "\n"); }

std::string file_text(const std::string& name) {
  Result<ReadableFile> file = open_regular_file(name);
  if (!file) usage_error(name + ": " + file.reason());
  std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(file->size, 1 << 20)), '\0');
  for (std::size_t done = 0; done < bytes.size();) {
    Result<std::size_t> n = read_at(file->fd.get(), bytes.data() + done, bytes.size() - done, done);
    if (!n || *n == 0) usage_error(name + ": cannot read");
    done += *n;
  }
  return bytes;
}

constexpr const char* kNotATypeCode =
    "a code of 1 to 3 characters, without blanks or control characters, that the "
    "files' character set holds in 3 bytes";

// The type codes asked for, kept in the files' character set, which may be
// named after them.
void read_type_codes(const std::optional<std::string>& forced, const std::vector<std::string>& tables,
                     Options& options) {
  options.types = TypeCodes(options.source.charset);
  if (forced && !options.types.force(*forced))
    usage_error(std::string("--type takes ") + kNotATypeCode);
  for (const std::string& name : tables)
    if (std::size_t bad = options.types.add_user_table(file_text(name)))
      usage_error(name + ":" + std::to_string(bad) + ": not a line \"category = CODE\" with " +
                       kNotATypeCode);
}

// What the options given ask for, in the order given: a later --into
// wins, every --types table is read.
Options options_given(const ParsedArguments& parsed) {
  Options options;
  options.files = parsed.operands;
  std::optional<std::string> forced_type;
  std::vector<std::string> type_tables;
  for (const auto& [option, value] : parsed.options) {
    if (option == "--into") {
      options.into = value;
    } else if (option == "--type") {
      forced_type = value;
    } else if (option == "--types") {
      type_tables.push_back(value);
    } else if (option == "--charset") {
      // The files are for the DOS reader and the viewer: not Windows-1252.
      std::optional<Charset> charset = charset_named(value);
      if (!charset || *charset == Charset::kCp1252)
        usage_error("--charset takes cp437, utf-8 or latin1, not " + value);
      options.source.charset = *charset;
    } else if (option == "--from") {
      std::optional<Charset> charset = charset_named(value);
      if (!charset) usage_error("--from takes cp437, cp1252, latin1 or utf-8, not " + value);
      // UTF-8 is read wherever it is valid; the set asked for is for the rest.
      options.input.from = charset == Charset::kUtf8 ? std::nullopt : charset;
    } else if (option == "--keep-case") {
      options.source.keep_case = true;
    } else if (option == "--dry-run") {
      options.dry_run = true;
    } else if (option == "--replace") {
      options.replace = true;
    }
  }
  if (options.files.empty()) usage_error("no file to import");
  read_type_codes(forced_type, type_tables, options);
  return options;
}

// The counts of a run, for its summary and its status.
struct Tally {
  std::size_t written = 0, already = 0, failed = 0, files_read = 0;
  bool trouble = false;
};

// A title as the recipe file holds it, in UTF-8 for the terminal.
std::string shown_title(const std::string& file_title, Charset charset) {
  return charset == Charset::kUtf8 ? file_title : code_page_to_utf8(file_title, charset);
}

class Importer {
 public:
  Importer(const Options& options, RecipeFolder& folder) : options_(options), folder_(folder) {}

  void import(const std::string& name) {
    if (interrupt_noted()) throw Interrupted{};
    ++tally_.files_read;
    std::optional<UniqueFd> opened;
    int fd = 0;  // standard input, which may be a pipe or a terminal
    LineReader::FileKind kind = LineReader::FileKind::kAny;
    if (name != "-") {
      Result<ReadableFile> file = open_regular_file(name);
      if (!file) {
        complain_at(name, "error", file.reason());
        tally_.trouble = true;
        return;
      }
      opened.emplace(std::move(file->fd));
      fd = opened->get();
      kind = LineReader::FileKind::kRegular;
    }
    const std::string shown = name == "-" ? "(standard input)" : name;
    bool troubled = false;
    auto problem = [&](const std::string& where, const std::string& why) {
      if (interrupt_noted()) throw Interrupted{};
      complain_at(where, "error", why);
      troubled = true;
    };
    InputEvents events{[&](ImportedRecipe recipe) { place(recipe, troubled); }, problem,
                       [&](const std::string& where, const std::string& why) {
                         problem(where, why);
                         ++tally_.failed;
                       }};
    if (read_input(fd, kind, shown, options_.input, events) == 0) troubled = true;
    if (troubled) tally_.trouble = true;
  }

  const Tally& tally() const { return tally_; }

 private:
  // Tells a message of `recipe` where its line on standard output names
  // it, the block it stands in after the severity.
  static void complain_of(const ImportedRecipe& recipe, std::string_view severity, const std::string& why) {
    complain_at(recipe.told_at.empty() ? recipe.origin : recipe.told_at, severity, recipe.told_within + why);
  }

  void place(const ImportedRecipe& recipe, bool& troubled) {
    if (interrupt_noted()) throw Interrupted{};
    // Every warning of a recipe names it by its title, and the line of the
    // input it is about after that.
    for (const ImportWarning& warning : recipe.warnings) {
      const std::string line = warning.line == 0 ? "" : "line " + std::to_string(warning.line) + ": ";
      complain_of(recipe, "warning", recipe.title + ": " + line + warning.what);
      troubled = true;
    }
    MadeSource made = make_recipe_source(recipe, options_.types, options_.source);
    for (const std::string& warning : made.warnings) {
      complain_of(recipe, "warning", recipe.title + ": " + warning);
      troubled = true;
    }
    if (!made.fault.empty()) {
      complain_of(recipe, "error", made.fault);
      ++tally_.failed;
      troubled = true;
      return;
    }
    RecipeFolder::Placed placed = folder_.place(recipe.title, made.title, made.source);
    const std::string title = shown_title(made.title, options_.source.charset);
    const std::string dry = options_.dry_run ? ", not written: dry run" : "";
    switch (placed.outcome) {
      case RecipeFolder::Outcome::kWritten: {
        ++tally_.written;
        std::string notes = placed.same_title.empty()
                                ? dry
                                : ", beside " + placed.same_title + " of the same title" + dry;
        say(recipe.origin + ": " + title + " -> " + placed.name +
            (notes.empty() ? "" : " (" + notes.substr(2) + ")"));
        break;
      }
      case RecipeFolder::Outcome::kReplaced:
        ++tally_.written;
        say(recipe.origin + ": " + title + " -> " + placed.name + " (replaced" + dry + ")");
        break;
      case RecipeFolder::Outcome::kAlreadyThere:
        ++tally_.already;
        say(recipe.origin + ": " + title + " = " + placed.name + " (already there)");
        break;
      case RecipeFolder::Outcome::kFailed:
        ++tally_.failed;
        troubled = true;
        complain_of(recipe, "error", placed.why);
        break;
    }
  }

  const Options& options_;
  RecipeFolder& folder_;
  Tally tally_;
};

// The folder to write into, made if missing and checked that it takes
// files: one message before any input is read, not one per recipe.
Result<RecipeFolder> target_folder(const Options& options) {
  if (!options.dry_run) {
    Result<Done> made = make_folders(options.into);
    if (!made) return Result<RecipeFolder>::failure("cannot make the folder: " + made.reason());
    Result<Done> writable = can_write_in(options.into);
    if (!writable) return Result<RecipeFolder>::failure("cannot write there: " + writable.reason());
  }
  return RecipeFolder::open(options.into, {options.dry_run, options.replace});
}

void say_summary(const Tally& tally, const Options& options, bool interrupted) {
  const std::size_t files = interrupted ? tally.files_read : options.files.size();
  say(counted(tally.written, "recipe", "recipes") + (options.dry_run ? " to write, " : " written, ") +
      std::to_string(tally.already) + " already there, " + std::to_string(tally.failed) +
      " not imported, from " + counted(files, "file", "files") +
      (interrupted ? " (interrupted)" : ""));
}

// The run's status; `interrupted` is set if Ctrl-C ended it early.
int run(const std::vector<std::string>& args, bool& interrupted) {
  const ParsedArguments parsed = parse_arguments(kCommandLine, args);
  if (parsed.answer) return write_out(*parsed.answer), kAllImported;
  if (parsed.refused) usage_error(*parsed.refused);
  const Options options = options_given(parsed);
  Result<RecipeFolder> folder = target_folder(options);
  if (!folder) {
    complain_of_run(options.into + ": " + folder.reason());
    return kSomeTrouble;
  }
  note_interrupts();
  Importer importer(options, *folder);
  try {
    for (const std::string& name : options.files) importer.import(name);
  } catch (const Interrupted&) {
    interrupted = true;
  }
  say_summary(importer.tally(), options, interrupted);
  return importer.tally().trouble ? kSomeTrouble : kAllImported;
}

}  // namespace

// Every way out is here: a usage error with status 2, anything else that
// was thrown with status 1, and Ctrl-C as the interrupt it is.
int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // A large buffer (a page, a long field, the recipe made of it) goes back
  // to the system once freed. Left to itself, glibc raises the size it
  // does that for to the largest buffer freed, and keeps the next ones,
  // a text grown by doubling, in a heap that does not shrink.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
  try {
    ensure_standard_descriptors();
    bool interrupted = false;
    int status = run(program_arguments(argc, argv), interrupted);
    flush_stdout();
    if (std::ferror(stdout)) fail("cannot write standard output");
    if (interrupted) end_as_interrupted();
    return status;
  } catch (const UsageError& error) {
    write_stderr(usage_error_line(kCommandLine, error.what()));
    return kUsageError;
  } catch (...) {
    complain_of_run(message_of(std::current_exception()));
    return kSomeTrouble;
  }
}
