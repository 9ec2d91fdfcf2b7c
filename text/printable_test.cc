// No byte of what a message shows can drive the terminal.
#include "text/printable.h"

#include <gtest/gtest.h>

TEST(Printable, EscapesControlBytesNonAsciiAndTheBackslash) {
  EXPECT_EQ(printable("a\x1b[2J\xc2\x9b\\b"), "a\\x1b[2J\\xc2\\x9b\\x5cb");
}
