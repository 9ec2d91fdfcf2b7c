/*
 * Gives parse_definition whole definition files as strings and checks the name it returns, or the
 * offset and wording of the fault. Each case in the table at the end becomes one run of the single
 * test body, which folds offset and fault into one string to compare. Nothing is read from disk.
 */
#include "bookfiles/definition_file.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace {

// A sound file has `cookbook_name` set and `fault` empty; a faulty one has std::nullopt and the
// expected text. PrintTo makes gtest show the case's name in place of its bytes.
struct Case {
  const char* name;
  std::string bytes;
  std::optional<std::string> cookbook_name;
  std::string fault;  // "" or "byte N: what"
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class ParseDefinition : public testing::TestWithParam<Case> {};

TEST_P(ParseDefinition, ReadsNameOrFault) {
  DefinitionContents contents = parse_definition(GetParam().bytes);
  EXPECT_EQ(contents.name, GetParam().cookbook_name);
  std::string fault =
      contents.name ? "" : "byte " + std::to_string(contents.fault_offset) + ": " + contents.fault;
  EXPECT_EQ(fault, GetParam().fault);
}

// Offsets count the 6 bytes of "name: " first: a one-letter name ends at 7, its second line starts
// at 9, and the first character past the limit stands at 6 + 127 = 133.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseDefinition,
    testing::Values(
        Case{"Sound", "name: Family Favourites\r\ncompressed: 0\r\n", "Family Favourites", ""},
        Case{"EmptyName", "name: \r\ncompressed: 0\r\n", "", ""},
        Case{"WrongKey", "title: X\r\ncompressed: 0\r\n", std::nullopt,
             "byte 0: the first line does not begin with \"name: \""},
        Case{"LoneLineFeed", "name: X\ncompressed: 0\r\n", std::nullopt,
             "byte 7: the first line does not end in carriage return and line feed"},
        Case{"NoLineEndAtAll", "name: X", std::nullopt,
             "byte 7: the first line does not end in carriage return and line feed"},
        Case{"CompressedOne", "name: X\r\ncompressed: 1\r\n", std::nullopt,
             "byte 9: the second line is not \"compressed: 0\", or more follows it"},
        Case{"LongestName", "name: " + std::string(127, 'n') + "\r\ncompressed: 0\r\n",
             std::string(127, 'n'), ""},
        Case{"NameTooLong", "name: " + std::string(4000, 'n') + "\r\ncompressed: 0\r\n",
             std::nullopt, "byte 133: the name is longer than 127 characters"},
        Case{"CtrlZInTheName", "name: ab\x1a\r\ncompressed: 0\r\n", std::nullopt,
             "byte 8: the name holds a Ctrl-Z, which ends typed input"},
        Case{"MoreAfterTheSecondLine", "name: X\r\ncompressed: 0\r\nextra\r\n", std::nullopt,
             "byte 9: the second line is not \"compressed: 0\", or more follows it"}),
    CaseName());

}  // namespace
