#include "serve/change_feed.h"

#include <gtest/gtest.h>

#include <future>

#include "tests/support/temp_dir.h"

namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

// Changes the test tells it of, one per wait.
class ToldChanges {
 public:
  void tell() {
    {
      std::lock_guard lock(mutex_);
      ++untold_;
    }
    told_.notify_all();
  }
  bool wait(milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!told_.wait_for(lock, timeout, [&] { return untold_ > 0; })) return false;
    --untold_;
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable told_;
  int untold_ = 0;
};

class ToldWatch final : public FolderWatch {
 public:
  explicit ToldWatch(std::shared_ptr<ToldChanges> changes) : changes_(std::move(changes)) {}
  bool wait(milliseconds timeout) override { return changes_->wait(timeout); }
  bool polls() const override { return false; }

 private:
  std::shared_ptr<ToldChanges> changes_;
};

struct FeedOfToldChanges {
  std::shared_ptr<ToldChanges> changes = std::make_shared<ToldChanges>();
  ChangeFeed feed{std::make_unique<ToldWatch>(changes)};
};

TEST(ChangeFeed, EachChangeRaisesTheGenerationAndWakesEveryWaiter) {
  FeedOfToldChanges told;
  EXPECT_EQ(told.feed.generation(), 0u);
  auto first = std::async(std::launch::async, [&] { return told.feed.wait_past(0, hours(1)); });
  auto second = std::async(std::launch::async, [&] { return told.feed.wait_past(0, hours(1)); });
  told.changes->tell();
  EXPECT_EQ(first.get(), 1u);
  EXPECT_EQ(second.get(), 1u);
  told.changes->tell();
  EXPECT_EQ(told.feed.wait_past(1, hours(1)), 2u);
  EXPECT_EQ(told.feed.generation(), 2u);
}

TEST(ChangeFeed, AWaiterBehindReturnsAtOnce) {
  FeedOfToldChanges told;
  told.changes->tell();
  EXPECT_EQ(told.feed.wait_past(0, hours(1)), 1u);
  EXPECT_EQ(told.feed.wait_past(0, hours(1)), 1u);
}

TEST(ChangeFeed, AWaitWithNoChangeEndsWithItsTimeout) {
  FeedOfToldChanges told;
  EXPECT_EQ(told.feed.wait_past(0, milliseconds(20)), 0u);
  EXPECT_FALSE(told.feed.stopped());
}

TEST(ChangeFeed, StopWakesEveryWaiterAndLaterWaitsReturnAtOnce) {
  FeedOfToldChanges told;
  auto waiting = std::async(std::launch::async, [&] { return told.feed.wait_past(0, hours(1)); });
  told.feed.stop();
  EXPECT_EQ(waiting.get(), 0u);
  EXPECT_TRUE(told.feed.stopped());
  EXPECT_EQ(told.feed.wait_past(0, hours(1)), 0u);
}

// The feed over a real folder: a file saved there raises the generation.
TEST(ChangeFeed, TellsOfAFileSavedInTheFolder) {
  TempDir dir;
  Result<std::unique_ptr<FolderWatch>> watch = FolderWatch::open(dir.path());
  ASSERT_TRUE(watch) << watch.reason();
  ChangeFeed feed(std::move(*watch));
  write_file(dir.file("A.REC"), "saved");
  EXPECT_NE(feed.wait_past(0, milliseconds(10'000)), 0u);
}

}  // namespace
