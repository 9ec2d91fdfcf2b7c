// trevano-import: the recipes people already have (web pages and JSON
// with schema.org JSON-LD, MealMaster and MasterCook files) as recipe
// files that trevano builds. It never overwrites a file, and writes each
// file whole or not at all.
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "import/input_reader.h"
#include "import/recipe_folder.h"
#include "import/recipe_source.h"
#include "import/text_fields.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/file_io.h"
#include "platform/files.h"

namespace {

constexpr int kAllImported = 0, kSomeTrouble = 1, kUsageError = 2;

constexpr const char* kUsage =
    "Usage: trevano-import [options] FILE...\n"
    "\n"
    "Turns web pages and JSON files with schema.org recipes, MealMaster files and\n"
    "MasterCook exports into recipe files (*.REC) that trevano builds. The format\n"
    "is told by the content; - reads standard input.\n"
    "\n"
    "  --into DIR       write the recipe files into DIR (default: this folder)\n"
    "  --type CODE      give every recipe this type code (1 to 3 characters)\n"
    "  --types FILE     the user's type codes: lines of \"category = CODE\"\n"
    "  --charset NAME   the files' character set: cp437 (default), utf-8, latin1\n"
    "  --from NAME      the inputs' character set where not UTF-8:\n"
    "                   cp437, cp1252, latin1 (default: the format's own)\n"
    "  --keep-case      keep the title's case (default: upper case)\n"
    "  --dry-run        read and check everything, write nothing\n"
    "  --help, --version\n";

struct Options {
  std::string into = ".";
  TypeCodes types;
  SourceOptions source;
  InputOptions input;
  bool dry_run = false;
  std::vector<std::string> files;
};

struct UsageError {
  std::string what;
};

void complain(const std::string& line) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", line.c_str());
}

void say(const std::string& line) {
  if (!write_stdout_text(line + "\n")) throw std::runtime_error("cannot write standard output");
}

std::string file_text(const std::string& name) {
  Result<ReadableFile> file = open_regular_file(name);
  if (!file) throw UsageError{name + ": " + file.reason()};
  std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(file->size, 1 << 20)), '\0');
  for (std::size_t done = 0; done < bytes.size();) {
    Result<std::size_t> n = read_at(file->fd.get(), bytes.data() + done, bytes.size() - done, done);
    if (!n || *n == 0) throw UsageError{name + ": cannot read"};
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
    throw UsageError{std::string("--type takes ") + kNotATypeCode};
  for (const std::string& name : tables)
    if (std::size_t bad = options.types.add_user_table(file_text(name)))
      throw UsageError{name + ":" + std::to_string(bad) + ": not a line \"category = CODE\" with " +
                       kNotATypeCode};
}

Options parse_arguments(const std::vector<std::string>& args) {
  Options options;
  std::optional<std::string> forced_type;
  std::vector<std::string> type_tables;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 == args.size()) throw UsageError{arg + " needs a value"};
      return args[++i];
    };
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      options.files.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--into") {
      options.into = value();
    } else if (arg == "--type") {
      forced_type = value();
    } else if (arg == "--types") {
      type_tables.push_back(value());
    } else if (arg == "--charset") {
      // The files are for the DOS reader and the viewer: not Windows-1252.
      std::optional<Charset> charset = charset_named(value());
      if (!charset || *charset == Charset::kCp1252)
        throw UsageError{"--charset takes cp437, utf-8 or latin1"};
      options.source.charset = *charset;
    } else if (arg == "--from") {
      std::optional<Charset> charset = charset_named(value());
      if (!charset) throw UsageError{"--from takes cp437, cp1252, latin1 or utf-8"};
      // UTF-8 is read wherever it is valid; the set asked for is for the rest.
      options.input.from = charset == Charset::kUtf8 ? std::nullopt : charset;
    } else if (arg == "--keep-case") {
      options.source.keep_case = true;
    } else if (arg == "--dry-run") {
      options.dry_run = true;
    } else {
      throw UsageError{"unknown option " + arg};
    }
  }
  if (options.files.empty()) throw UsageError{"no file to import"};
  read_type_codes(forced_type, type_tables, options);
  return options;
}

// The counts of a run, for its summary and its status.
struct Tally {
  std::size_t written = 0, already = 0, failed = 0, troubled_inputs = 0;
  bool trouble = false;
};

class Importer {
 public:
  Importer(const Options& options, RecipeFolder& folder) : options_(options), folder_(folder) {}

  void import(const std::string& name) {
    std::optional<UniqueFd> opened;
    int fd = 0;  // standard input
    if (name != "-") {
      Result<ReadableFile> file = open_regular_file(name);
      if (!file) {
        complain(name + ": " + file.reason());
        tally_.trouble = true;
        return;
      }
      opened.emplace(std::move(file->fd));
      fd = opened->get();
    }
    const std::string shown = name == "-" ? "(standard input)" : name;
    bool troubled = false;
    auto problem = [&](const std::string& where, const std::string& why) {
      complain(where + ": " + why);
      troubled = true;
    };
    InputEvents events{[&](ImportedRecipe recipe) { place(recipe, shown, troubled); }, problem,
                       [&](const std::string& where, const std::string& why) {
                         problem(where, why);
                         ++tally_.failed;
                       }};
    if (read_input(fd, shown, options_.input, events) == 0) troubled = true;
    if (troubled) {
      tally_.trouble = true;
      ++tally_.troubled_inputs;
    }
  }

  const Tally& tally() const { return tally_; }

 private:
  // `shown` is the input's name, for the line a warning names.
  void place(const ImportedRecipe& recipe, const std::string& shown, bool& troubled) {
    for (const ImportWarning& warning : recipe.warnings) {
      const std::string where =
          warning.line == 0 ? recipe.origin : shown + ":" + std::to_string(warning.line);
      complain(where + ": " + recipe.title + ": " + warning.what);
      troubled = true;
    }
    MadeSource made = make_recipe_source(recipe, options_.types, options_.source);
    for (const std::string& warning : made.warnings) {
      complain(recipe.origin + ": " + recipe.title + ": " + warning);
      troubled = true;
    }
    if (!made.fault.empty()) {
      complain(recipe.origin + ": " + made.fault);
      ++tally_.failed;
      troubled = true;
      return;
    }
    RecipeFolder::Placed placed = folder_.place(recipe.title, made.source);
    switch (placed.outcome) {
      case RecipeFolder::Outcome::kWritten:
        ++tally_.written;
        say(recipe.origin + ": " + made.title + " -> " + placed.name +
            (options_.dry_run ? " (not written: dry run)" : ""));
        break;
      case RecipeFolder::Outcome::kAlreadyThere:
        ++tally_.already;
        say(recipe.origin + ": " + made.title + " = " + placed.name + " (already there)");
        break;
      case RecipeFolder::Outcome::kFailed:
        ++tally_.failed;
        troubled = true;
        complain(recipe.origin + ": " + placed.name + ": cannot write: " + placed.why);
        break;
    }
  }

  const Options& options_;
  RecipeFolder& folder_;
  Tally tally_;
};

int run(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--help") return say(std::string(kUsage, std::strlen(kUsage) - 1)), kAllImported;
  if (args.size() == 1 && args[0] == "--version") return say("trevano-import 1.0"), kAllImported;
  const Options options = parse_arguments(args);
  if (!options.dry_run && !entry_exists(options.into)) {
    Result<bool> made = make_empty_folder(options.into);
    if (!made) {
      complain("trevano-import: " + options.into + ": " + made.reason());
      return kSomeTrouble;
    }
  }
  Result<RecipeFolder> folder = RecipeFolder::open(options.into, options.dry_run);
  if (!folder) {
    complain("trevano-import: " + options.into + ": " + folder.reason());
    return kSomeTrouble;
  }
  Importer importer(options, *folder);
  for (const std::string& name : options.files) importer.import(name);
  const Tally& tally = importer.tally();
  say(counted(tally.written, "recipe", "recipes") + (options.dry_run ? " to write, " : " written, ") +
      std::to_string(tally.already) + " already there, " + std::to_string(tally.failed) +
      " not imported, from " + counted(options.files.size(), "file", "files"));
  return tally.trouble ? kSomeTrouble : kAllImported;
}

}  // namespace

// Every way out is here: a usage error with status 2, anything else that
// was thrown with status 1.
int main(int argc, char** argv) {
  try {
    ensure_standard_descriptors();
    int status = run(program_arguments(argc, argv));
    flush_stdout();
    if (std::ferror(stdout)) throw std::runtime_error("cannot write standard output");
    return status;
  } catch (const UsageError& error) {
    complain("trevano-import: " + error.what + " (see trevano-import --help)");
    return kUsageError;
  } catch (const FatalError& error) {
    complain(std::string("trevano-import: ") + error.what());
  } catch (const std::bad_alloc&) {
    complain("trevano-import: out of memory");
  } catch (const std::exception& error) {
    complain(std::string("trevano-import: ") + error.what());
  } catch (...) {
    complain("trevano-import: unexpected error");
  }
  return kSomeTrouble;
}
