/*
 * Compares escaped text, shown names and recipe links with exact expected strings, with markup
 * characters and a control character among the inputs.
 */
#include "serve/page_frame.h"

#include <gtest/gtest.h>

namespace {

TEST(PageFrame, TextIsEscaped) {
  struct Case {
    std::string text, html;
  };
  for (const Case& c : std::vector<Case>{
           {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
           {"a \"quoted\" 'word' & more", "a &quot;quoted&quot; &#39;word&#39; &amp; more"},
           {"plain", "plain"}})
    EXPECT_EQ(escaped(c.text), c.html) << c.text;
}

TEST(PageFrame, ShownNamesLoseControlCharacters) {
  // Only the byte 0x1B is replaced, by U+FFFD (EF BF BD in UTF-8); the printable "[31m" after it
  // stays.
  EXPECT_EQ(shown_name("A\x1b[31m<B>.REC"), "A\xef\xbf\xbd[31m&lt;B&gt;.REC");
}

TEST(PageFrame, NamesInUrlsArePercentEncoded) {
  EXPECT_EQ(recipe_url("PIE.REC"), "/recipe/PIE.REC");
  EXPECT_EQ(recipe_url("My Pie#1?.REC"), "/recipe/My%20Pie%231%3F.REC");
  EXPECT_EQ(recipe_url("a/\"b\".REC"), "/recipe/a%2F%22b%22.REC");
}

}  // namespace
