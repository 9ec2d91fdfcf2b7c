#include "import/block_json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A block's JSON is read out of its wrappers, unescaped where the page
// escaped it as HTML, and its raw control characters inside strings
// escaped; anything else is left to the parser.
TEST(BlockJson, TheJsonAParserTakes) {
  struct Case {
    std::string script, json;
  };
  const Case cases[] = {
      {" {\"a\":1} ", "{\"a\":1}"},
      {"\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
      {"<!--\n{\"a\":1}\n-->", "{\"a\":1}"},
      {"\n//<![CDATA[\n[1]\n//]]>\n", "[1]"},
      {"/*<![CDATA[*/[1]/*]]>*/", "[1]"},
      {"<![CDATA[<!-- [1] -->]]>", "[1]"},
      // Unescaped as a field's HTML is, a reference escaped twice too.
      {"{&quot;a&quot;:&quot;b &amp;amp; c&quot;}", "{\"a\":\"b & c\"}"},
      {"{\"a\":\"x\ty\"}\n", "{\"a\":\"x\\u0009y\"}"},
      {"{\"a\":\n\"b\\\"\n\"}", "{\"a\":\n\"b\\\"\\u000a\"}"},  // a line end in a string, after an escaped quote
  };
  for (const Case& c : cases) EXPECT_EQ(BlockJson(c.script).text(), c.json) << c.script;
}

// Trailing commas are dropped only on asking, and only outside strings.
TEST(BlockJson, TrailingCommasDroppedOutsideStrings) {
  BlockJson json("{\"a\":[1,2, ],\"s\":\",]\",\"o\":{\"b\":1,\n}, }");
  EXPECT_EQ(json.trailing_commas(), 0u);
  EXPECT_TRUE(json.drop_trailing_commas());
  EXPECT_EQ(json.text(), "{\"a\":[1,2 ],\"s\":\",]\",\"o\":{\"b\":1\n} }");
  EXPECT_EQ(json.trailing_commas(), 3u);

  BlockJson none("[1, 2]");
  EXPECT_FALSE(none.drop_trailing_commas());
  EXPECT_EQ(none.text(), "[1, 2]");
}

// A place in the text parsed is found in the block's text through every
// change: the wrapper, control characters escaped, trailing commas
// dropped. "@" marks the place in each.
TEST(BlockJson, PlacesInTheBlock) {
  const std::string scripts[] = {
      "<!--\n{\"a\":@}\n-->",
      "{\"a\":\"x\ty\n\",@}",
      "{\"a\":[1,],\"b\":[2 , ]@}",
      "<![CDATA[{\"a\":[\"\t\",\n],\"b\":\"\t\t\",\"c\":{\"d\":1,},@]]>",
  };
  for (const std::string& script : scripts) {
    BlockJson json(script);
    json.drop_trailing_commas();
    EXPECT_EQ(json.place_in_block(json.text().find('@')), script.find('@')) << script;
  }
  // Within an escape: at the control character it stands for.
  const std::string tab = "[\"\t\"]";
  EXPECT_EQ(BlockJson(tab).place_in_block(4), 2u);
  // A block unescaped from HTML keeps no places.
  EXPECT_EQ(BlockJson("{&quot;a&quot;:@}").place_in_block(5), std::nullopt);
}

}  // namespace
