#include "import/html_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HtmlText, TagsAndReferences) {
  struct Case {
    const char* html;
    const char* text;
  };
  // The twice-escaped rows need html_text's second round: "&amp;frac13;" becomes "&frac13;" in the
  // first, which still holds a reference, and then the fraction. There is no third round.
  for (const Case& c : std::initializer_list<Case>{
           {"plain", "plain"},
           {"<sup>1</sup>\u2044<sub>4</sub> cup", "1\u20444 cup"},
           // Blocks are paragraphs, a <br> a line break; the source's line
           // ends are blanks where there is markup, line ends where none.
           {"<p>One</p><p>Two</p>", "One\n\nTwo"},
           {"Step three.<p>Step four.</p>\n<p>\nStep\nfive.</p>", "Step three.\n\nStep four.\n\nStep five."},
           {"a<br>b<br/><br>c<script>x()</script><style>p{}</style>", "a\nb\nc"},
           {"<ol><li>x</li><li>y<br></li></ol>", "x\n\ny"},
           {"line one\nline two &amp; three", "line one\nline two & three"},
           {" \n&amp; x", "& x"},
           // HTML 4's names, numbers, and names only HTML5 has.
           {"&eacute; &#233; &#xE9;", "\u00E9 \u00E9 \u00E9"},
           {"&frac13; cup &hellip; &NotEqualTilde; &bigstar;", "\u2153 cup \u2026 \u2242\u0338 \u2605"},
           // Escaped twice: one more round.
           {"Salt &amp;amp; pepper", "Salt & pepper"},
           {"&amp;frac13; &amp;lt;b&amp;gt;", "\u2153 <b>"},
           // A reference stays text, never markup; an unknown name stays as written.
           {"&lt;b&gt;bold&lt;/b&gt;", "<b>bold</b>"},
           {"&LT;i&GT; &nosuchname; AT&T; &", "<i> &nosuchname; AT&T; &"},
       })
    EXPECT_EQ(html_text(c.html), c.text) << c.html;
}

TEST(HtmlText, ScriptsAndAddressOfAPage) {
  // The link stands before the meta, and note_url keeps the first address it finds.
  const PageScripts found = read_page_scripts(
      "<html><head><link rel=\"Canonical\" href=\"https://example.org/a\">"
      "<meta property=\"og:url\" content=\"https://example.org/b\">"
      "<script type=\"application/ld+json\">{\"a\": \"x < y && z\"}</script>"
      "<script>ignored()</script></head><body><p>text</p>"
      "<script type=\" Application/LD+JSON \"></script>\n"
      "<script type=\"application/ld+json; charset=utf-8\">\n[\n1]\n</script></body></html>",
      "UTF-8");
  // An assertion, since the indexing below would run past a shorter vector.
  ASSERT_EQ(found.json_ld.size(), 3u);
  EXPECT_EQ(found.json_ld[0].text, "{\"a\": \"x < y && z\"}");
  // An empty block still counts: its start offset equals the next block's, so its slice is empty.
  EXPECT_EQ(found.json_ld[1].text, "");
  EXPECT_EQ(found.json_ld[2].text, "\n[\n1]\n");
  EXPECT_EQ(found.json_ld[2].first_line, 2u);
  EXPECT_EQ(found.json_ld[2].last_line, 5u);
  EXPECT_EQ(found.url, "https://example.org/a");
}

// What follows the end of a page's document (a script after </html>, a
// second document) is read on its own lines, and a long page, read
// through a window, as a short one, a block across the window's edge too.
TEST(HtmlText, ScriptsPastTheDocumentAndOfALongPage) {
  // Each block as "TEXT@FIRST-LAST".
  auto blocks_of = [](const std::string& page) {
    std::vector<std::string> blocks;
    for (const ScriptBlock& block : read_page_scripts(page, "UTF-8").json_ld)
      blocks.push_back(std::string(block.text) + "@" + std::to_string(block.first_line) + "-" +
                       std::to_string(block.last_line));
    return blocks;
  };
  const std::string filler(1024 * 1024 - 100, 'x');
  const std::string block = "{\"name\": \"" + std::string(300, 'y') + "\"}";
  struct Case {
    std::string page;
    std::vector<std::string> blocks;
  };
  const Case cases[] = {
      {"<html><body><p>a</p></body></html>\n<script type=\"application/ld+json\">[1]</script>\n"
       "<html><head>\n<script type=\"application/ld+json\">\n[2]</script></head></html>",
       {"[1]@2-2", "\n[2]@4-5"}},
      {"<html><body><p>" + filler + "</p>\n<script type=\"application/ld+json\">" + block + "</script>\n<p>" +
           filler + "</p></body></html>\n<script type=\"application/ld+json\">[3]</script>",
       {block + "@2-2", "[3]@4-4"}},
  };
  for (const Case& c : cases) EXPECT_EQ(blocks_of(c.page), c.blocks) << c.page.substr(0, 60);
}

TEST(HtmlText, CharsetAPageDeclares) {
  struct Case {
    const char* page;
    const char* charset;
  };
  // Names come back in lower case because the page is lowered before the search. A "charset"
  // without "=" after it is passed over, as is one outside a meta tag.
  for (const Case& c : std::initializer_list<Case>{
           {"<html><head><META CHARSET=\"ISO-8859-1\"></head>", "iso-8859-1"},
           {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">", "windows-1252"},
           {"<meta name=\"x\" content=\"y\"><meta charset='utf-8'/>", "utf-8"},
           {"<meta name=\"description\" content=\"no charset\"><p>charset=x</p>", ""},
           {"<p>none</p>", ""},
       })
    EXPECT_EQ(declared_charset(c.page), c.charset) << c.page;
}

}  // namespace
