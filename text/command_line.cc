// One reading of the programs' command lines, and their usage, from each
// program's table of options.
#include "text/command_line.h"

#include <algorithm>
#include <cstddef>

#include "text/printable.h"

namespace {

constexpr std::string_view kHelp = "--help", kVersion = "--version", kOptionsEnd = "--";

// Two columns of the usage (a synopsis and its summary, an option and its
// help) stand this far apart at their closest.
constexpr std::size_t kColumnGap = 3;

bool is_option(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

const OptionRow* row_named(const CommandLine& line, std::string_view name) {
  for (const OptionRow& row : line.options)
    if (row.name == name) return &row;
  return nullptr;
}

// Walks the arguments once, keeping the first fault but reading on, so
// that --help is answered wherever it stands.
class ArgumentWalk {
 public:
  ArgumentWalk(const CommandLine& line, const std::vector<std::string>& args)
      : line_(line), args_(args) {}

  ParsedArguments walk() && {
    for (; next_ < args_.size(); ++next_) {
      const std::string& arg = args_[next_];
      if (arg == kOptionsEnd) {
        const auto rest = args_.begin() + static_cast<std::ptrdiff_t>(next_ + 1);
        parsed_.operands.insert(parsed_.operands.end(), rest, args_.end());
        break;
      }
      if (is_option(arg))
        read_option(arg);
      else
        parsed_.operands.push_back(arg);
    }
    answer();
    return std::move(parsed_);
  }

 private:
  // `arg` is "--name" or "--name=VALUE".
  void read_option(std::string_view arg) {
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    std::optional<std::string> attached;
    if (equals != std::string_view::npos) attached = std::string(arg.substr(equals + 1));
    if (name == kHelp || name == kVersion) return asked_for(name, attached);
    const OptionRow* row = row_named(line_, name);
    if (!row) return refuse("unknown option " + printable(name));
    if (row->value_name.empty())
      return attached ? refuse(std::string(name) + " takes no value") : given(*row, "");
    if (attached) return given(*row, std::move(*attached));
    if (next_ + 1 == args_.size()) return refuse(std::string(name) + " needs a value");
    given(*row, args_[++next_]);
  }

  void asked_for(std::string_view name, const std::optional<std::string>& attached) {
    if (attached) return refuse(std::string(name) + " takes no value");
    (name == kHelp ? help_ : version_) = true;
  }

  void given(const OptionRow& row, std::string value) {
    parsed_.options.push_back({row.name, std::move(value)});
  }

  void refuse(std::string why) {
    if (!parsed_.refused) parsed_.refused = std::move(why);
  }

  // --help before --version, and either before a fault of the rest.
  void answer() {
    if (help_) parsed_.answer = usage_text(line_);
    else if (version_) parsed_.answer = std::string(line_.program) + " " TREVANO_VERSION "\n";
    if (parsed_.answer) parsed_.refused.reset();
  }

  const CommandLine& line_;
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
  bool help_ = false, version_ = false;
  ParsedArguments parsed_;
};

// A line of the usage in two columns: a synopsis and its summary, an
// option and its help.
struct Beside {
  std::string left;
  std::string_view right;
};

// The rows, each right column from the same place on (each of its lines
// too), kColumnGap past the longest left one.
std::string two_columns(const std::vector<Beside>& rows) {
  std::size_t column = 0;
  for (const Beside& row : rows) column = std::max(column, row.left.size() + kColumnGap);
  std::string out;
  for (const auto& [left, right] : rows) {
    out += left;
    if (!right.empty()) out.append(column - left.size(), ' ');
    for (char c : right) out += c == '\n' ? "\n" + std::string(column, ' ') : std::string(1, c);
    out.push_back('\n');
  }
  return out;
}

std::string synopsis_text(const CommandLine& line) {
  std::vector<Beside> rows;
  for (const SynopsisLine& form : line.synopsis) {
    const std::string_view lead = rows.empty() ? "Usage: " : "       ";
    std::string left = std::string(lead) + std::string(line.program);
    if (!form.form.empty()) left.append(" ").append(form.form);
    rows.push_back({std::move(left), form.summary});
  }
  return two_columns(rows);
}

// The options with words of their own, and --help and --version, which
// every program takes; nothing if no option has words of its own.
std::string options_text(const CommandLine& line) {
  std::vector<Beside> rows;
  for (const OptionRow& option : line.options) {
    if (option.help.empty()) continue;
    std::string left = "  " + std::string(option.name);
    if (!option.value_name.empty()) left.append(" ").append(option.value_name);
    rows.push_back({std::move(left), option.help});
  }
  if (rows.empty()) return "";
  return two_columns(rows) + "  " + std::string(kHelp) + ", " + std::string(kVersion) + "\n";
}

void append_paragraphs(std::string& usage, std::string_view paragraphs) {
  if (!paragraphs.empty()) usage.append("\n").append(paragraphs);
}

}  // namespace

ParsedArguments parse_arguments(const CommandLine& line, const std::vector<std::string>& args) {
  return ArgumentWalk(line, args).walk();
}

std::string usage_text(const CommandLine& line) {
  std::string usage = synopsis_text(line);
  append_paragraphs(usage, line.about);
  append_paragraphs(usage, options_text(line));
  append_paragraphs(usage, line.notes);
  return usage;
}

std::string usage_error_line(const CommandLine& line, std::string_view what) {
  const std::string program(line.program);
  return program + ": " + std::string(what) + " (see " + program + " " + std::string(kHelp) + ")\n";
}
