// JSON strings of any bytes stay valid JSON and lose nothing.
#include "text/json_text.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace {

// Compares the whole output of json_string, quotes included, for one input per Case, each run as a
// test of its own by the parameterised suite.
struct Case {
  const char* name;
  std::string bytes;
  std::string json;
};

class JsonString : public testing::TestWithParam<Case> {};

TEST_P(JsonString, Escapes) { EXPECT_EQ(json_string(GetParam().bytes), GetParam().json); }

// ControlCharacters passes its length because a string made from the literal alone would stop at
// the NUL. OtherBytesAsLatin1 ends in a lead byte with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Bytes, JsonString,
    testing::Values(Case{"Plain", "PIE.REC", "\"PIE.REC\""},
                    Case{"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
                    Case{"ControlCharacters", std::string("\t\n\r\x1b\x7f\0", 6),
                         R"("\t\n\r\u001b\u007f\u0000")"},
                    Case{"Utf8KeptAsItIs", "cr\xc3\xa8me \xe2\x82\xac", "\"cr\xc3\xa8me \xe2\x82\xac\""},
                    Case{"OtherBytesAsLatin1", "caf\xe9 \xc3", R"("caf\u00e9 \u00c3")"},
                    Case{"C1ControlInUtf8", "\xc2\x9b", "\"\xc2\x9b\""}),
    CaseName());

}  // namespace
