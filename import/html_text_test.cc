#include "import/html_text.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlText, TagsAndReferences) {
  struct Case {
    const char* html;
    const char* text;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"plain", "plain"},
           {"<sup>1</sup>\u2044<sub>4</sub> cup", "1\u20444 cup"},
           {"<p>One</p><p>Two</p>", "One\nTwo"},
           {"a<br>b<script>x()</script><style>p{}</style>", "a\nb"},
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
  const PageScripts found = read_page_scripts(
      "<html><head><link rel=\"Canonical\" href=\"https://example.org/a\">"
      "<meta property=\"og:url\" content=\"https://example.org/b\">"
      "<script type=\"application/ld+json\">{\"a\": \"x < y && z\"}</script>"
      "<script>ignored()</script></head><body><p>text</p>"
      "<script type=\" Application/LD+JSON \"></script></body></html>",
      "UTF-8");
  ASSERT_EQ(found.json_ld.size(), 2u);
  EXPECT_EQ(found.json_ld[0], "{\"a\": \"x < y && z\"}");
  EXPECT_EQ(found.json_ld[1], "");
  EXPECT_EQ(found.url, "https://example.org/a");
}

}  // namespace
