#include "import/json_reader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Builds the objects numbered in `asked`, and tells each object's head as
// "N:type:id:others".
class Recorder final : public JsonWalker {
 public:
  explicit Recorder(std::set<std::size_t> asked = {}) : asked_(std::move(asked)) {}
  bool build(std::size_t ordinal) override { return asked_.contains(ordinal); }
  void built(Json value) override { built_.push_back(value.dump()); }
  void ends(std::size_t ordinal, const ObjectHead& head) override {
    heads_.push_back(std::to_string(ordinal) + ":" + (head.type ? head.type->dump() : "") + ":" +
                     (head.id ? head.id->dump() : "") + ":" + (head.others ? "+" : ""));
  }
  std::vector<std::string> built_, heads_;

 private:
  std::set<std::size_t> asked_;
};

// `text` inside `levels` arrays.
std::string nested(int levels, const std::string& text) {
  return std::string(static_cast<std::size_t>(levels), '[') + text + std::string(static_cast<std::size_t>(levels), ']');
}

// Objects are numbered as they start; one asked for is built whole, the
// objects within it with it.
TEST(JsonReader, BuildsOnlyWhatIsAskedFor) {
  Recorder recorder({1, 2, 4});
  const JsonRead read = walk_json(
      R"([{"a":1},{"@type":"T","b":[{"c":2}],"d":{"e":null}},{"f":[1.5,"x\u00e9"]},{"@id":"#x","@id":"#y"}])",
      recorder);
  EXPECT_TRUE(read.parses);
  EXPECT_FALSE(read.cut);
  EXPECT_EQ(recorder.built_, (std::vector<std::string>{R"({"@type":"T","b":[{"c":2}],"d":{"e":null}})",
                                                      "{\"f\":[1.5,\"x\u00e9\"]}"}));
  EXPECT_EQ(recorder.heads_, (std::vector<std::string>{"0:::+", "2:::+", "3:::+", "1:\"T\"::+", "4:::+",
                                                      "5::\"#y\":"}));
}

// The "@type" and "@id" of an object not built are told, whatever their
// shape, the last of one given twice; objects within them are objects too.
TEST(JsonReader, HeadsOfObjectsNotBuilt) {
  Recorder recorder;
  ASSERT_TRUE(walk_json(R"({"@type":["A",{"@type":"B"}],"@id":5,"@type":"C"})", recorder).parses);
  EXPECT_EQ(recorder.heads_, (std::vector<std::string>{"1:\"B\"::", "0:\"C\":5:"}));
  // One asked for within a head is built, and kept in the head too.
  Recorder asking({1});
  ASSERT_TRUE(walk_json(R"({"@type":[{"@type":"B","x":1}]})", asking).parses);
  EXPECT_EQ(asking.built_, std::vector<std::string>{R"({"@type":"B","x":1})"});
  EXPECT_EQ(asking.heads_.back(), R"(0:[{"@type":"B","x":1}]::)");
}

// An object built tells the same head as one not built.
TEST(JsonReader, HeadsAlikeBuiltOrNot) {
  for (const char* json : {R"({"@type":["A",{"@type":"B"}],"@id":5,"@type":"C"})",
                           R"([{"@id":"#x","a":1,"@id":"#y"},{"@type":"T"},{"b":{"@id":1},"@type":null},{}])"}) {
    Recorder built({0, 1, 2, 3}), not_built;
    ASSERT_TRUE(walk_json(json, built).parses) << json;
    ASSERT_TRUE(walk_json(json, not_built).parses) << json;
    EXPECT_FALSE(built.built_.empty()) << json;
    EXPECT_EQ(built.heads_, not_built.heads_) << json;
  }
}

// Values inside kDeepestJson containers are kept, and containers there
// hold nothing; what is deeper is left out and said.
TEST(JsonReader, NestingIsCapped) {
  struct Case {
    std::string json;
    std::string built;
    bool cut;
  };
  const int most = kDeepestJson;
  for (const Case& c : std::vector<Case>{
           {"{\"x\":" + nested(most - 1, "1") + "}", "{\"x\":" + nested(most - 1, "1") + "}", false},
           {"{\"x\":" + nested(most - 1, "{}") + "}", "{\"x\":" + nested(most - 1, "{}") + "}", false},
           {"{\"x\":" + nested(most - 1, "[1]") + "}", "{\"x\":" + nested(most, "") + "}", true},
           {"{\"x\":" + nested(most - 2, "{\"a\":[[1]]}") + "}", "{\"x\":" + nested(most - 2, "{\"a\":[]}") + "}",
            true},
           {"{\"x\":" + nested(200000, "") + "}", "{\"x\":" + nested(most, "") + "}", true},
       }) {
    Recorder recorder({0});
    const JsonRead read = walk_json(c.json, recorder);
    EXPECT_TRUE(read.parses);
    EXPECT_EQ(read.cut, c.cut) << c.built;
    ASSERT_EQ(recorder.built_.size(), 1u);
    EXPECT_EQ(recorder.built_.front(), c.built);
  }
  Recorder recorder;
  EXPECT_TRUE(walk_json(nested(most, "{\"a\":1}"), recorder).cut);
  EXPECT_EQ(recorder.heads_, std::vector<std::string>{"0:::"});
}

// A short text is parsed whole and a long one a value at a time, and
// what one parser refuses the other reads: each is read alike.
TEST(JsonReader, ShortAndLongTextsReadAlike) {
  const std::string past_whole_parse(300 * 1024, ' ');
  for (const std::string& json : std::vector<std::string>{
           R"({"@type":"Recipe","n":[0,-0,7,-7,1.5,1e2,-2.5e-3,18446744073709551615,-9223372036854775808]})",
           R"([{"s":"a\"b\\c\/\n\u00e9\ud83c\udf70\u0000","t":true,"f":false,"z":null},{"k":{}}])",
           R"({"@id":"#a","@id":"#b","x":{"@type":["A","B"],"y":[[{"@type":"C"}]]}})",
           "\xEF\xBB\xBF{\"@type\":\"Recipe\"}",        // a byte order mark
           R"([{"big":18446744073709551616,"low":-9223372036854775809}])",  // past 64 bits
           "[" + nested(1500, "{\"a\":1}") + ",{\"b\":2}]",  // nested past simdjson's depth
       }) {
    Recorder whole({0, 1, 2, 3}), in_values({0, 1, 2, 3});
    const JsonRead short_read = walk_json(json, whole);
    const JsonRead long_read = walk_json(json + past_whole_parse, in_values);
    EXPECT_TRUE(short_read.parses) << json;
    EXPECT_TRUE(long_read.parses) << json;
    EXPECT_EQ(short_read.cut, long_read.cut) << json;
    EXPECT_EQ(whole.built_, in_values.built_) << json;
    EXPECT_EQ(whole.heads_, in_values.heads_) << json;
  }
}

// The value of a member so named keeps the names of its members in the
// order of the text (the first of one given twice), short texts and long
// alike; the objects within it, and a lone reference, do not.
TEST(JsonReader, MembersOfAnObjectSoNamedInTheirOrder) {
  const std::string json = R"({"n":{"b":1,"@type":"T","a":2,"b":3,"@order":9,"c":{"y":1,"x":2}},)"
                           R"("m":{"z":1,"y":2},"l":[{"n":{"@id":"#r"}}]})";
  for (const std::string& text : {json, json + std::string(300 * 1024, ' ')}) {
    Recorder recorder({0});
    ASSERT_TRUE(walk_json(text, recorder, "n").parses);
    EXPECT_EQ(recorder.built_, std::vector<std::string>{
                                   R"({"l":[{"n":{"@id":"#r"}}],"m":{"y":2,"z":1},)"
                                   R"("n":{"@order":["b","a","c"],"@type":"T","a":2,"b":3,"c":{"x":2,"y":1}}})"});
  }
  Recorder unordered({0});
  ASSERT_TRUE(walk_json(json, unordered).parses);
  EXPECT_EQ(unordered.built_.front().find("\"@order\":["), std::string::npos);
}

TEST(JsonReader, TextsThatDoNotParse) {
  for (const char* json : {"", "{", "[1,]", "{\"a\":1} x", "{\"a\" 1}", "\"\xFF\"", "[1]]", "{'a':1}",
                           "\"\\ud800\"", "\"\\udc00\"", "\"\xED\xA0\x80\"", "\"a\x01\"", "1e400", "[tru]"}) {
    Recorder recorder;
    EXPECT_FALSE(walk_json(json, recorder).parses) << json;
  }
}

// A text that does not parse tells the byte the parser stopped at, its
// size where it ended too soon; the same from either parser.
TEST(JsonReader, WhereAFaultStopsTheParser) {
  struct Case {
    std::string text;
    std::size_t stopped_at;
  };
  const Case cases[] = {
      {"{ not json", 3}, {"[1,2,,3]", 5}, {"{\"a\":1", 6}, {"{\"a\" 1}", 5}, {"[1] x", 4},
      {std::string(300 * 1024, ' ') + "[?]", 300 * 1024 + 1},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    const JsonRead read = walk_json(c.text, recorder);
    EXPECT_FALSE(read.parses) << c.text.substr(0, 20);
    EXPECT_EQ(read.stopped_at, c.stopped_at) << c.text.substr(0, 20);
  }
}

}  // namespace
