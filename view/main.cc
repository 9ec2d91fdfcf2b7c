// trevano-view: lists, shows, exports and checks a book built by trevano,
// without the cookbook reader. It only ever reads the book files.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "view/book.h"
#include "view/extract.h"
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
    "       trevano-view --source BOOK N                write page N as a recipe source\n"
    "       trevano-view --extract BOOK DIR             write every page as a recipe file\n"
    "                                                   into DIR, which must be new or empty\n"
    "\n"
    "BOOK names BOOK.DAT and BOOK.DEF in the current folder. Pages are read as\n"
    "UTF-8 when they are valid UTF-8, as code page 437 otherwise; --charset\n"
    "utf-8, cp437 or latin1 says which to use.\n";

enum class Mode { kList, kPage, kRaw, kHtml, kCheck, kSource, kExtract };

struct Options {
  Mode mode = Mode::kList;
  std::optional<Charset> charset;
  std::string book;
  std::optional<std::size_t> page;
  std::string folder;  // for --extract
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
    } else if (arg == "--source") {
      options.mode = Mode::kSource;
    } else if (arg == "--extract") {
      options.mode = Mode::kExtract;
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
  const bool takes_second = options.mode == Mode::kRaw || options.mode == Mode::kList ||
                            options.mode == Mode::kSource || options.mode == Mode::kExtract;
  if (operands.empty() || operands.size() > (takes_second ? 2u : 1u))
    usage_error("wrong arguments");
  options.book = operands[0];
  if (options.mode == Mode::kExtract) {
    if (operands.size() != 2) usage_error("--extract needs a folder to write into");
    options.folder = operands[1];
    return options;
  }
  if (operands.size() == 2) {
    options.page = page_number(operands[1]);
    if (options.mode == Mode::kList) options.mode = Mode::kPage;
  }
  if (options.mode == Mode::kRaw && !options.page) usage_error("--raw needs a page number");
  if (options.mode == Mode::kSource && !options.page) usage_error("--source needs a page number");
  return options;
}

void write_out(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
    throw ViewError("cannot write standard output");
}

void report(const char* message) {
  std::fflush(stdout);
  std::fprintf(stderr, "trevano-view: %s\n", message);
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

// One line per page, in columns: number, title, type code, short
// description. The book is read twice, once for the columns' widths and
// once to write the lines, so that the listing holds one page's header at a
// time however many pages the book has.
void list_pages(const Book& book, std::optional<Charset> charset) {
  struct Row {
    std::string title, type_code, shortdesc;
  };
  auto row_of = [&](std::size_t number, const RecordSpan& record) {
    PageSummary page = book.summary(number, record, charset);
    return Row{decode_text(page.header.title, page.charset),
               decode_text(page.header.type_code, page.charset),
               decode_text(page.header.shortdesc, page.charset)};
  };
  std::size_t title_width = 0, type_width = 0, count = 0;
  RecordWalker sizing = book.records();
  while (std::optional<RecordSpan> record = sizing.next()) {
    Row row = row_of(++count, *record);
    title_width = std::max(title_width, text_width(row.title));
    type_width = std::max(type_width, text_width(row.type_code));
  }
  write_out(book.display_name() + "\n");
  const std::size_t number_width = std::to_string(count).size();
  RecordWalker walk = book.records();
  for (std::size_t n = 1; n <= count; ++n) {
    std::optional<RecordSpan> record = walk.next();
    if (!record) break;  // the file changed between the two readings
    Row row = row_of(n, *record);
    std::string number = std::to_string(n);
    write_out(std::string(number_width - number.size() + 2, ' ') + number + "  " +
              padded(row.title, title_width) + "  " + padded(row.type_code, type_width) + "  " +
              row.shortdesc + "\n");
  }
  book.require_sound(sizing);
  book.require_sound(walk);
}

void show_page(const Book& book, const Options& options) {
  std::string page = book.page(*options.page);
  if (options.mode == Mode::kRaw) return write_out(page);
  Charset charset = page_charset(page, options.charset);
  if (stdout_is_terminal()) {
    TerminalWriter out(write_out);
    render_page(page, charset, out);
    out.flush();
  } else {
    PlainWriter out(write_out);
    render_page(page, charset, out);
    out.flush();
  }
}

// The whole book as one HTML page, written a page at a time.
void write_html(const Book& book, std::optional<Charset> charset) {
  book.count_sound_records();
  HtmlWriter out(write_out);
  out.begin_book(book.display_name());
  out.begin_contents();
  // Each page's character set is settled once, here, for its contents
  // entry and its section alike: a byte a page.
  std::vector<Charset> charsets;
  RecordWalker contents = book.records();
  for (std::size_t n = 1; std::optional<RecordSpan> record = contents.next(); ++n) {
    PageSummary page = book.summary(n, *record, charset);
    charsets.push_back(page.charset);
    out.contents_entry(n, decode_text(page.header.title, page.charset),
                       decode_text(page.header.shortdesc, page.charset));
  }
  book.require_sound(contents);
  out.end_contents();
  RecordWalker pages = book.records();
  for (std::size_t n = 1; std::optional<RecordSpan> record = pages.next(); ++n) {
    std::string page = book.page(n, *record);
    // (A page beyond those listed: the file grew between the two readings.)
    out.page(n, page, n <= charsets.size() ? charsets[n - 1] : page_charset(page, charset));
    out.flush();
  }
  book.require_sound(pages);
  out.end_book();
  out.flush();
}

// Exits 0 with "ok: N pages", or 1 naming the first fault. A book is held
// to exactly what trevano writes.
int check_book(const Book& book) {
  const std::size_t count = book.count_sound_records();
  if (count == 0) throw ViewError(book.data_name() + ": holds no pages");
  RecordWalker walk = book.records();
  for (std::size_t n = 1; std::optional<RecordSpan> record = walk.next(); ++n) {
    // The character set does not matter to the header; utf-8 spares the
    // guess.
    if (!book.summary(n, *record, Charset::kUtf8).header.found)
      throw ViewError(book.data_name() + ": " +
                      describe({n, record->offset, "page has no header block"}));
  }
  book.require_sound(walk);
  book.display_name();
  write_out("ok: " + std::to_string(count) + " pages\n");
  return 0;
}

// Says on standard error what a page's recipe could not keep; false if
// anything.
bool report_problems(const Book& book, std::size_t number, const std::string& file,
                     const ExtractedRecipe& recipe) {
  for (const std::string& problem : recipe.problems)
    report((book.data_name() + ": page " + std::to_string(number) +
            (file.empty() ? "" : " (" + file + ")") + ": " + problem)
               .c_str());
  return recipe.problems.empty();
}

int write_source(const Book& book, std::size_t number) {
  ExtractedRecipe recipe = extract_recipe(book.page(number));
  write_out(recipe.source);
  return report_problems(book, number, "", recipe) ? 0 : 1;
}

// Writes every page into the folder as a recipe file. A write that fails
// takes back every file of the run, so that a half-extracted folder is
// never taken for a whole one.
int extract_book(const Book& book, const std::string& book_arg, const std::string& folder) {
  const std::size_t count = book.count_sound_records();
  const std::string cookbook_name = book.cookbook_name();
  Result<bool> made = make_empty_folder(folder);
  if (!made) throw ViewError(folder + ": " + made.reason());
  const bool created = *made;

  std::vector<std::string> written;
  auto take_back = [&] {
    for (const std::string& path : written) remove_file(path);
    if (created) remove_folder(folder);
  };
  bool all_kept = true;
  RecordWalker walk = book.records();
  try {
    for (std::size_t n = 1; std::optional<RecordSpan> record = walk.next(); ++n) {
      ExtractedRecipe recipe = extract_recipe(book.page(n, *record));
      const std::string path = folder + "/" + recipe_file_name(n, count, recipe.title);
      Result<UniqueFd> file = create_exclusive(path);
      if (!file) throw ViewError(path + ": cannot create: " + file.reason());
      written.push_back(path);
      FileWriter out(std::move(*file));
      try {
        out.write(recipe.source);
        out.close();
      } catch (const FatalError& error) {
        throw ViewError(path + ": " + error.what());
      }
      all_kept = report_problems(book, n, path, recipe) && all_kept;
    }
    book.require_sound(walk);
  } catch (...) {
    take_back();
    throw;
  }
  if (count > 1) {
    std::string book_name = book_arg.substr(book_arg.find_last_of('/') + 1);
    write_out("Wrote " + std::to_string(count) + " recipes into " + folder +
              ". To rebuild the book, run there:\n  " +
              rebuild_command(cookbook_name, book_name) + "\n");
  }
  return all_kept ? 0 : 1;
}

int run(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--help") return write_out(kUsage), 0;
  if (args.size() == 1 && args[0] == "--version") return write_out("trevano-view 1.0\n"), 0;
  Options options = parse_arguments(args);
  Book book(options.book);
  switch (options.mode) {
    case Mode::kList: list_pages(book, options.charset); break;
    case Mode::kPage:
    case Mode::kRaw: show_page(book, options); break;
    case Mode::kHtml: write_html(book, options.charset); break;
    case Mode::kCheck: return check_book(book);
    case Mode::kSource: return write_source(book, *options.page);
    case Mode::kExtract: return extract_book(book, options.book, options.folder);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    ensure_standard_descriptors();
    int status = run(program_arguments(argc, argv));
    if (std::fflush(stdout) != 0) throw ViewError("cannot write standard output");
    return status;
  } catch (const ViewError& error) {
    report(error.what());
  } catch (const std::bad_alloc&) {
    report("out of memory");
  }
  return 1;
}
