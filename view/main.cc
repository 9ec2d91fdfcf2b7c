// trevano-view: lists, shows, exports and checks a book built by trevano,
// without the cookbook reader. It only ever reads the book files. The
// modes are a table (view_mode.h); this file finds the mode that the
// command line names and runs it.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/fatal.h"
#include "pages/book.h"
#include "view/view_mode.h"

namespace {

constexpr int kFailed = 1, kUsageError = 2;

[[noreturn]] void usage_error(const std::string& what) { throw UsageError(what); }

// Nine digits always fit std::stoul, even where unsigned long is 32 bits,
// so a longer number is refused as a usage error rather than overflowed.
constexpr std::size_t kLongestPageNumber = 9;

std::size_t page_number(const std::string& text) {
  if (text.empty() || text.size() > kLongestPageNumber ||
      text.find_first_not_of("0123456789") != std::string::npos)
    usage_error("not a page number: " + text);
  return std::stoul(text);
}

std::size_t operand_count(const ViewMode& mode) {
  std::size_t count = 1;
  for (char c : mode.operands) count += c == ' ';
  return count;
}

// The row of the table the command line names, and what it asks.
struct Parsed {
  const ViewMode* mode = nullptr;
  ViewRequest request;
};

// What the rows of `option` (or of none) take, for a command line whose
// operands fit none of them.
std::string expected_operands(std::string_view option) {
  std::string forms;
  for (const ViewMode& mode : view_modes())
    if (mode.option == option) forms.append(forms.empty() ? "" : " or ").append(mode.operands);
  return "expected " + forms + (option.empty() ? "" : " after " + std::string(option));
}

Parsed parsed_request(const ParsedArguments& given) {
  std::optional<std::string_view> option;
  std::optional<Charset> charset;
  for (const auto& [name, value] : given.options) {
    if (name == kCharsetOption) {
      // Pages are written in the sets the importer writes: not Windows-1252.
      if (!(charset = charset_named(value)) || *charset == Charset::kCp1252)
        usage_error("--charset takes utf-8, cp437 or latin1");
    } else if (option) {
      usage_error(std::string(*option) + " and " + std::string(name) + " cannot go together");
    } else {
      option = name;
    }
  }
  // Among the rows of that option (or of none), the one whose operands fit.
  const std::vector<std::string>& operands = given.operands;
  Parsed parsed;
  for (const ViewMode& mode : view_modes())
    if (mode.option == option.value_or("") && operand_count(mode) == operands.size())
      parsed.mode = &mode;
  if (!parsed.mode) usage_error(expected_operands(option.value_or("")));
  if (charset && !parsed.mode->takes_charset)
    usage_error(std::string(parsed.mode->option) + " takes no --charset");
  parsed.request.book = operands[0];
  parsed.request.charset = charset;
  if (parsed.mode->operands.ends_with(" N")) parsed.request.page = page_number(operands[1]);
  if (parsed.mode->operands.ends_with(" DIR")) parsed.request.folder = operands[1];
  return parsed;
}

void write_out(std::string_view bytes) {
  if (!write_stdout_text(bytes)) throw ViewError("cannot write standard output");
}

void write_bytes(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
    throw ViewError("cannot write standard output");
}

void report(const std::string& message) { write_stderr("trevano-view: " + message + "\n"); }

int run(const std::vector<std::string>& args) {
  const ParsedArguments given = parse_arguments(view_command_line(), args);
  if (given.answer) return write_out(*given.answer), 0;
  if (given.refused) usage_error(*given.refused);
  Parsed parsed = parsed_request(given);
  Book book(parsed.request.book);
  return parsed.mode->run(book, parsed.request, {write_out, write_stderr, stdout_is_terminal(), write_bytes});
}

}  // namespace

// Every way out is here: a command line that cannot be run ends with
// status 2, an error of the book, or anything else that was thrown, with
// status 1.
int main(int argc, char** argv) {
  try {
    ensure_standard_descriptors();
    int status = run(program_arguments(argc, argv));
    if (std::fflush(stdout) != 0) throw ViewError("cannot write standard output");
    return status;
  } catch (const UsageError& error) {
    write_stderr(usage_error_line(view_command_line(), error.what()));
    return kUsageError;
  } catch (...) {
    report(message_of(std::current_exception()));
    return kFailed;
  }
}
