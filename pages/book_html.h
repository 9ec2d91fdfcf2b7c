// A built book's contents and pages as HTML, read a page at a time: shared
// by the viewer's whole-book page and the preview server's book page, each
// of which puts its own document around them.
#pragma once

#include <optional>

#include "pages/book.h"
#include "pages/charset.h"
#include "pages/html.h"

// Writes the contents, then every page, through `out`, flushing it after
// each page; each page in `charset` if given, else in the one its bytes
// fit. Fails as the book's reader does, naming the data file; a caller
// that must not write a part of a damaged book checks it first
// (Book::count_sound_records).
void write_book_contents_and_pages(const Book& book, std::optional<Charset> charset,
                                   HtmlWriter& out);
