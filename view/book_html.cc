// trevano-view --html: the whole book as one HTML page, its contents first,
// then every page, read a page at a time.
#include "pages/book.h"
#include "pages/book_html.h"
#include "pages/html.h"
#include "view/view_mode.h"

// The whole book, written a page at a time.
int write_html(const Book& book, const ViewRequest& request, const ViewOutput& output) {
  book.count_sound_records();
  HtmlWriter out(output.out);
  out.begin_book(book.display_name());
  write_book_contents_and_pages(book, request.charset, out);
  out.end_book();
  out.flush();
  return 0;
}
