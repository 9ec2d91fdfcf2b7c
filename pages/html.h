// A whole book as one self-contained HTML page: its name, a table of
// contents that links to every page, and every page with its bold and
// underlined text. Every character of the book is escaped. The page is
// written as it goes, a page at a time, through a PageWriter's bounded
// pieces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pages/charset.h"
#include "pages/render.h"

// Appends UTF-8 text to HTML with the five characters that could end or
// open markup (& < > " ') written as entities: safe in an element's text
// and in a quoted attribute alike.
void append_escaped_html(std::string& out, std::string_view text);

class HtmlWriter : public MarkupWriter {
 public:
  explicit HtmlWriter(TextSink sink);

  // The document's head and the book's name, as UTF-8.
  void begin_book(std::string_view name);
  void begin_contents();
  // One entry of the contents: the page's title and short description, as
  // UTF-8.
  void contents_entry(std::size_t number, std::string_view title, std::string_view shortdesc);
  void end_contents();
  // One page as a section: its title lines as headings, then its text.
  void page(std::size_t number, std::string_view page, Charset charset);
  // The same for a page laid out a line at a time by the caller: the
  // section opened, then its title lines, then begin_body() and its body
  // lines, then end_page().
  void begin_page(std::size_t number);
  void begin_body();
  void end_page();
  void end_book();

  void title_line(std::string_view text) override;
  void text(Style style, std::string_view text) override;
  void end_line() override;

 private:
  void put_escaped(std::string_view text);
};
