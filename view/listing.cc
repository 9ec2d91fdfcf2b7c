// The listing: one line per page, in columns: number, title, type code,
// short description.
#include <algorithm>
#include <optional>
#include <vector>

#include "text/unicode.h"
#include "pages/book.h"
#include "view/view_mode.h"

namespace {

// Longer titles and descriptions are cut on display; the page view shows
// them whole.
constexpr std::size_t kWidestTitle = 32;
constexpr std::size_t kWidestDescription = 60;
constexpr std::string_view kCut = "...";

// The text cut to at most `widest` characters, ending in "..." if cut.
std::string capped(std::string text, std::size_t widest) {
  if (utf8_width(text) <= widest) return text;
  text.resize(utf8_prefix_bytes(text, widest - kCut.size()));
  return text + std::string(kCut);
}

std::string padded(const std::string& text, std::size_t width) {
  const std::size_t used = utf8_width(text);
  return text + std::string(width > used ? width - used : 0, ' ');
}

struct Row {
  std::string title, type_code, shortdesc;
};

Row row_of(const PageSummary& page) {
  return Row{capped(decode_text(page.header.title, page.charset), kWidestTitle),
             decode_text(page.header.type_code, page.charset),
             capped(decode_text(page.header.shortdesc, page.charset), kWidestDescription)};
}

}  // namespace

// The book is read twice, once for the columns' widths and once to write
// the lines, so that the listing holds one page's header at a time however
// many pages the book has. Each page's character set is settled once, in
// the first reading (a byte a page), so the second reads no further than
// the header. A book that changes between the two readings is an error,
// never a misaligned or partial listing.
int list_pages(const Book& book, const ViewRequest& request, const ViewOutput& output) {
  std::size_t title_width = 0, type_width = 0, count = 0;
  std::vector<Charset> charsets;
  RecordWalker sizing = book.records();
  while (std::optional<RecordSpan> record = sizing.next()) {
    PageSummary page = book.summary(++count, *record, request.charset);
    charsets.push_back(page.charset);
    Row row = row_of(page);
    title_width = std::max(title_width, utf8_width(row.title));
    type_width = std::max(type_width, utf8_width(row.type_code));
  }
  book.require_sound(sizing);
  output.out(book.display_name() + "\n");
  const std::size_t number_width = std::to_string(count).size();
  RecordWalker walk = book.records();
  std::size_t n = 0;
  for (std::optional<RecordSpan> record = walk.next(); record; record = walk.next()) {
    if (++n > count) book.fail_changed();
    Row row = row_of(book.summary(n, *record, charsets[n - 1]));
    if (utf8_width(row.title) > title_width ||
        utf8_width(row.type_code) > type_width)
      book.fail_changed();
    std::string number = std::to_string(n);
    output.out(std::string(number_width - number.size() + 2, ' ') + number + "  " +
               padded(row.title, title_width) + "  " + padded(row.type_code, type_width) +
               "  " + row.shortdesc + "\n");
  }
  book.require_sound(walk);
  if (n != count) book.fail_changed();
  return 0;
}
