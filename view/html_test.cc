/*
 * Drives HtmlWriter through a whole book, collects what it emits in a string and searches that for
 * the expected markup. The calls follow the order of the document: book, contents, pages, end.
 */
#include "view/html.h"

#include <gtest/gtest.h>

#include "tests/support/book_bytes.h"
#include "view/page_text.h"

namespace {

// Puts angle brackets, an ampersand and both kinds of quote into the header and body, so each
// place they are written is tested.
const std::string kPage = ".RH userbook PIE<1> D&S \"date\" 1993\n" + bold("PIE<1>") +
                          "\nPIE<1> - \"Tom's\" pie{END}\n" + bold("Method") + "\n" +
                          underlined("a<b") + " & c\n";

// A whole book through the writer, as trevano-view --html writes it.
std::string book_to_html(std::string_view name, const std::vector<std::string>& pages) {
  std::string out;
  HtmlWriter html([&](std::string_view text) { out.append(text); });
  html.begin_book(name);
  html.begin_contents();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Each page needs a new finder: one stops reading at its first header, and finish() moves that
    // header out.
    HeaderFinder finder;
    finder.feed(pages[i]);
    PageHeader header = finder.finish();
    html.contents_entry(i + 1, header.title, header.shortdesc);
  }
  html.end_contents();
  for (std::size_t i = 0; i < pages.size(); ++i)
    html.page(i + 1, pages[i], page_charset(pages[i]));
  html.end_book();
  html.flush();
  return out;
}

TEST(Html, EscapesEveryCharacterOfTheBook) {
  std::string html = book_to_html("Kate's <Book>", {kPage});
  for (const char* expected :
       {"<title>Kate&#39;s &lt;Book&gt;</title>", "<h1>Kate&#39;s &lt;Book&gt;</h1>",
        "<a href=\"#page-1\">PIE&lt;1&gt;</a> &ndash; &quot;Tom&#39;s&quot; pie",
        "<h2>PIE&lt;1&gt; (D&amp;S)</h2>", "<b>Method</b>", "<u>a&lt;b</u> &amp; c"})
    EXPECT_NE(html.find(expected), std::string::npos) << expected << " in\n" << html;
  EXPECT_EQ(html.find("<1>"), std::string::npos);
}

// The second page has no header block, so its link text is its first line.
TEST(Html, ContentsLinksEveryPage) {
  std::string html = book_to_html("B", {kPage, "Loose page\n"});
  EXPECT_NE(html.find("<section id=\"page-2\">"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"#page-2\">Loose page</a>"), std::string::npos);
}

}  // namespace
