// trevano-view: lists, shows, exports and checks a book built by trevano,
// without the cookbook reader. It only ever reads the book files.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/fatal.h"
#include "view/book.h"
#include "view/html.h"
#include "view/page_text.h"
#include "view/render.h"

namespace {

constexpr const char* kUsage =
    "Usage: trevano-view [--charset NAME] BOOK          list the pages of BOOK\n"
    "       trevano-view [--charset NAME] BOOK N        show page N\n"
    "       trevano-view --raw BOOK N                   write page N as stored\n"
    "       trevano-view --html [--charset NAME] BOOK   the whole book as one HTML page\n"
    "       trevano-view --check BOOK                   check that the book files are sound\n"
    "\n"
    "BOOK names BOOK.DAT and BOOK.DEF in the current folder. Pages are read as\n"
    "UTF-8 when they are valid UTF-8, as code page 437 otherwise; --charset\n"
    "utf-8, cp437 or latin1 says which to use.\n";

enum class Mode { kList, kPage, kRaw, kHtml, kCheck };

struct Options {
  Mode mode = Mode::kList;
  std::optional<Charset> charset;
  std::string book;
  std::optional<std::size_t> page;
};

[[noreturn]] void usage_error(const std::string& what) {
  std::string usage = kUsage;
  usage.pop_back();  // the error line gets its own line feed
  throw ViewError(what + "\n" + usage);
}

// Nine digits always fit std::stoul, even where unsigned long is 32 bits,
// so a longer number is refused as a usage error rather than overflowed.
constexpr std::size_t kLongestPageNumber = 9;

std::size_t page_number(const std::string& text) {
  if (text.empty() || text.size() > kLongestPageNumber || text.find_first_not_of("0123456789") != std::string::npos)
    usage_error("not a page number: " + text);
  return std::stoul(text);
}

Options parse_arguments(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--raw") {
      options.mode = Mode::kRaw;
    } else if (arg == "--html") {
      options.mode = Mode::kHtml;
    } else if (arg == "--check") {
      options.mode = Mode::kCheck;
    } else if (arg == "--charset") {
      if (i + 1 == args.size() || !(options.charset = charset_named(args[i + 1])))
        usage_error("--charset takes utf-8, cp437 or latin1");
      ++i;
    } else if (arg.starts_with("--")) {
      usage_error("unknown option " + arg);
    } else {
      operands.push_back(arg);
    }
  }
  bool wants_page = options.mode == Mode::kRaw || options.mode == Mode::kList;
  if (operands.empty() || operands.size() > (wants_page ? 2u : 1u)) usage_error("wrong arguments");
  options.book = operands[0];
  if (operands.size() == 2) {
    options.page = page_number(operands[1]);
    if (options.mode == Mode::kList) options.mode = Mode::kPage;
  }
  if (options.mode == Mode::kRaw && !options.page) usage_error("--raw needs a page number");
  return options;
}

void write_out(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
    throw ViewError("cannot write standard output");
}

// The width of UTF-8 text in characters (a fair guess of its columns).
std::size_t text_width(std::string_view text) {
  std::size_t width = 0;
  for (char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

std::string padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text_width(text), ' ');
}

// One line per page, in columns: number, title, type code, short description.
void list_pages(const Book& book, std::optional<Charset> charset) {
  struct Row {
    std::string title, type_code, shortdesc;
  };
  std::vector<Row> rows;
  std::size_t title_width = 0, type_width = 0;
  for (std::size_t n = 1; n <= book.page_count(); ++n) {
    std::string page = book.page(n);
    Charset used = page_charset(page, charset);
    PageHeader header = read_header(page);
    rows.push_back({decode_text(header.title, used), decode_text(header.type_code, used),
                    decode_text(header.shortdesc, used)});
    title_width = std::max(title_width, text_width(rows.back().title));
    type_width = std::max(type_width, text_width(rows.back().type_code));
  }
  std::string out = book.display_name() + "\n";
  std::size_t number_width = std::to_string(rows.size()).size();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string number = std::to_string(i + 1);
    out += std::string(number_width - number.size() + 2, ' ') + number + "  " +
           padded(rows[i].title, title_width) + "  " + padded(rows[i].type_code, type_width) +
           "  " + rows[i].shortdesc + "\n";
  }
  write_out(out);
  book.require_sound_records();
}

void show_page(const Book& book, const Options& options) {
  std::string page = book.page(*options.page);
  if (options.mode == Mode::kRaw) return write_out(page);
  RenderedPage rendered = render_page(page, options.charset);
  write_out(isatty(STDOUT_FILENO) ? to_terminal_text(rendered) : to_plain_text(rendered));
}

void write_html(const Book& book, std::optional<Charset> charset) {
  book.require_sound_records();
  std::vector<std::string> pages;
  for (std::size_t n = 1; n <= book.page_count(); ++n) pages.push_back(book.page(n));
  write_out(book_to_html(book.display_name(), pages, charset));
}

// Exits 0 with "ok: N pages", or 1 naming the first fault.
int check_book(const Book& book) {
  book.require_sound_records();
  if (book.page_count() == 0) throw ViewError(book.data_name() + ": holds no pages");
  for (std::size_t n = 1; n <= book.page_count(); ++n) {
    if (!has_header_block(book.page(n)))
      throw ViewError(book.data_name() + ": " +
                      describe({n, book.index().records[n - 1].offset, "page has no header block"}));
  }
  book.display_name();
  write_out("ok: " + std::to_string(book.page_count()) + " pages\n");
  return 0;
}

int run(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--help") return write_out(kUsage), 0;
  if (args.size() == 1 && args[0] == "--version") return write_out("trevano-view 1.0\n"), 0;
  Options options = parse_arguments(args);
  Book book(options.book);
  try {
    switch (options.mode) {
      case Mode::kList: list_pages(book, options.charset); break;
      case Mode::kPage:
      case Mode::kRaw: show_page(book, options); break;
      case Mode::kHtml: write_html(book, options.charset); break;
      case Mode::kCheck: return check_book(book);
    }
  } catch (const FatalError& error) {  // the data file could not be read
    throw ViewError(book.data_name() + ": " + error.what());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    int status = run(std::vector<std::string>(argv + 1, argv + argc));
    if (std::fflush(stdout) != 0) throw ViewError("cannot write standard output");
    return status;
  } catch (const ViewError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "trevano-view: %s\n", error.what());
  }
  return 1;
}
