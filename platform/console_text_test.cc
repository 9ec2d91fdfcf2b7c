#include "platform/console.h"

#include <gtest/gtest.h>

namespace {

// Text written in pieces to a Windows console is converted a whole
// character at a time: a character cut at the end of a piece waits.
TEST(ConsoleText, WholeCharactersLeaveACutOneForLater) {
  const std::string e_acute = "\xc3\xa9", euro = "\xe2\x82\xac", note = "\xf0\x9d\x85\x9e";
  struct Case {
    std::string text;
    std::size_t whole;
  };
  for (const Case& c : {Case{"", 0}, Case{"abc", 3}, Case{"a" + e_acute, 3},
                        Case{"a" + e_acute.substr(0, 1), 1}, Case{euro, 3},
                        Case{"x" + euro.substr(0, 2), 1}, Case{note, 4},
                        Case{"y" + note.substr(0, 3), 1}, Case{"\x80\x80", 2}})
    EXPECT_EQ(whole_characters(c.text), c.whole) << c.text;
}

}  // namespace
