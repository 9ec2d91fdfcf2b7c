/*
 * Checks that on_every_core makes exactly one call for each index, and that one throwing call
 * makes the whole run throw.
 */
#include "serve/on_every_core.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

TEST(OnEveryCore, DoesEachItemOnce) {
  // With a count of 0 no call may be made: `done` is empty, so `++done[item]` would write outside
  // it.
  for (std::size_t count : {0u, 1u, 1000u}) {
    std::vector<std::atomic<int>> done(count);
    on_every_core(count, [&](std::size_t item) { ++done[item]; });
    for (std::size_t item = 0; item < count; ++item) EXPECT_EQ(done[item], 1) << item;
  }
}

TEST(OnEveryCore, AFailingItemFailsTheWhole) {
  EXPECT_THROW(on_every_core(100,
                             [](std::size_t item) {
                               if (item == 37) throw std::runtime_error("item 37");
                             }),
               std::runtime_error);
}

}  // namespace
