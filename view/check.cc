// --check: the book held to exactly what trevano writes, a page at a time.
#include "translate/source_writer.h"
#include "pages/book.h"
#include "pages/header_finder.h"
#include "view/view_mode.h"

namespace {

// Reads a page whole, a piece at a time, through `finder`.
void scan(const Book& book, std::size_t number, const RecordSpan& record, HeaderFinder& finder) {
  book.read_pieces(number, record, [&](std::string_view piece) {
    finder.feed(piece);
    return true;
  });
}

// The fault of a page that trevano could not have written, or nothing: it
// holds a header block that a recipe can give, and ends in a line feed.
std::optional<std::string> page_fault(const Book& book, std::size_t number,
                                      const RecordSpan& record) {
  HeaderFinder givable(recipe_can_give);
  scan(book, number, record, givable);
  if (!givable.finish().found) {
    // Read again only to say which fault it is.
    HeaderFinder any;
    scan(book, number, record, any);
    return any.finish().found ? "page has no header block that a recipe can give"
                              : "page has no header block";
  }
  if (!givable.ended_in_line_feed()) return "page does not end in a line feed";
  return std::nullopt;
}

}  // namespace

// Exits 0 with "ok: N pages", or fails naming the first fault.
int check_book(const Book& book, const ViewRequest&, const ViewOutput& output) {
  const std::size_t count = book.count_sound_records();
  if (count == 0) throw ViewError(book.data_name() + ": holds no pages");
  RecordWalker walk = book.records();
  for (std::size_t n = 1; std::optional<RecordSpan> record = walk.next(); ++n)
    if (std::optional<std::string> fault = page_fault(book, n, *record))
      book.fail_page(n, *record, *fault);
  book.require_sound(walk);
  book.display_name();
  output.out("ok: " + std::to_string(count) + " pages\n");
  return 0;
}
