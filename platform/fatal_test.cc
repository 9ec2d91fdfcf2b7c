/*
 * Throws a value of each kind message_of tells apart, one or more for each of its catch clauses,
 * and checks the words that come back.
 */
#include "platform/fatal.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// The value is thrown by its static type, so the template keeps a UsageError from being cut down
// to its base.
template <typename Thrown>
std::string message_when_thrown(Thrown thrown) {
  try {
    throw thrown;
  } catch (...) {
    return message_of(std::current_exception());
  }
}

// Every program ends with the same words for the same cause.
TEST(Fatal, MessageOfWhatEndedTheRun) {
  EXPECT_EQ(message_when_thrown(FatalError("OUT.DAT: cannot write")), "OUT.DAT: cannot write");
  // UsageError derives from FatalError, so its text comes back without the "unexpected error: "
  // prefix.
  EXPECT_EQ(message_when_thrown(UsageError("unknown option -x")), "unknown option -x");
  EXPECT_EQ(message_when_thrown(std::bad_alloc()), "out of memory");
  EXPECT_EQ(message_when_thrown(std::out_of_range("stoi")), "unexpected error: stoi");
  EXPECT_EQ(message_when_thrown(42), "unexpected error");
}

}  // namespace
