// Colour as Unix programs decide it.
#include "text/color_choice.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace {

// The environment holds bare pointers, so the rows give it string literals or null, which stay
// good until the tests run.
struct Case {
  const char* name;
  ColorWhen when;
  bool terminal;
  ColorEnvironment environment;
  bool color;
};

// Needs no set-up: writes_color gets all it decides by as arguments, so the real environment plays
// no part.
class WritesColor : public testing::TestWithParam<Case> {};

TEST_P(WritesColor, AsUnixProgramsDo) {
  const Case& c = GetParam();
  EXPECT_EQ(writes_color(c.when, c.terminal, c.environment), c.color);
}

// The two NO_COLOR rows differ only in "1" against "", which turns false into true. The last two
// set terminal and environment against the outright choice, which still wins.
INSTANTIATE_TEST_SUITE_P(
    Choices, WritesColor,
    testing::Values(Case{"AutoToATerminal", ColorWhen::kAuto, true, {nullptr, "xterm"}, true},
                    Case{"AutoToAPipe", ColorWhen::kAuto, false, {nullptr, "xterm"}, false},
                    Case{"AutoWithNoColor", ColorWhen::kAuto, true, {"1", "xterm"}, false},
                    Case{"AutoWithNoColorEmpty", ColorWhen::kAuto, true, {"", "xterm"}, true},
                    Case{"AutoOnADumbTerminal", ColorWhen::kAuto, true, {nullptr, "dumb"}, false},
                    Case{"AutoWithoutTerm", ColorWhen::kAuto, true, {nullptr, nullptr}, true},
                    Case{"AlwaysToAPipe", ColorWhen::kAlways, false, {"1", "dumb"}, true},
                    Case{"NeverToATerminal", ColorWhen::kNever, true, {nullptr, "xterm"}, false}),
    CaseName());

}  // namespace
