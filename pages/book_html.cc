// The book's contents and pages as HTML.
#include "pages/book_html.h"

#include <vector>

void write_book_contents_and_pages(const Book& book, std::optional<Charset> charset,
                                   HtmlWriter& out) {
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
  std::size_t n = 0;
  for (std::optional<RecordSpan> record = pages.next(); record; record = pages.next()) {
    if (++n > charsets.size()) book.fail_changed();
    out.page(n, book.page(n, *record), charsets[n - 1]);
    out.flush();
  }
  book.require_sound(pages);
  if (n != charsets.size()) book.fail_changed();
}
