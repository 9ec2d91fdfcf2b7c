#include "serve/change_feed.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <future>

#include "tests/support/temp_dir.h"

namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

using Names = std::optional<std::set<std::string>>;

// Changes the test tells it of, one per wait, each with the names it
// touched where they are known.
class ToldChanges {
 public:
  void tell(Names names = std::nullopt) {
    {
      std::lock_guard lock(mutex_);
      untold_.push_back(std::move(names));
    }
    told_.notify_all();
  }
  // The condition looks at the queue itself, so a change told before the wait began is not missed.
  // Taking one per call makes two changes raise the generation twice.
  bool wait(milliseconds timeout, Names& names) {
    std::unique_lock lock(mutex_);
    if (!told_.wait_for(lock, timeout, [&] { return !untold_.empty(); })) return false;
    names = std::move(untold_.front());
    untold_.pop_front();
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable told_;
  std::deque<Names> untold_;
};

class ToldWatch final : public FolderWatch {
 public:
  explicit ToldWatch(std::shared_ptr<ToldChanges> changes) : changes_(std::move(changes)) {}
  bool wait(milliseconds timeout) override { return changes_->wait(timeout, names_); }
  bool polls() const override { return false; }
  bool lost() const override { return false; }
  Names take_changed_names() override { return std::move(names_); }

 private:
  std::shared_ptr<ToldChanges> changes_;
  Names names_;
};

struct FeedOfToldChanges {
  std::shared_ptr<ToldChanges> changes = std::make_shared<ToldChanges>();
  // Declared after the queue because it is built from it.
  ChangeFeed feed{std::make_unique<ToldWatch>(changes)};
};

TEST(ChangeFeed, EachChangeRaisesTheGenerationAndWakesEveryWaiter) {
  FeedOfToldChanges told;
  EXPECT_EQ(told.feed.generation(), 0u);
  auto first = std::async(std::launch::async, [&] { return told.feed.wait_past(0, hours(1)); });
  auto second = std::async(std::launch::async, [&] { return told.feed.wait_past(0, hours(1)); });
  // A waiter that starts after this still passes: the generation is 1 by then, which differs from
  // the 0 it has seen.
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
  // Stopping raises no generation, so the woken waiter gets back the 0 it came with.
  EXPECT_EQ(waiting.get(), 0u);
  EXPECT_TRUE(told.feed.stopped());
  EXPECT_EQ(told.feed.wait_past(0, hours(1)), 0u);
}

// The names changed gather until they are taken; once a change of unknown
// names comes, what changed is unknown until the next take.
TEST(ChangeFeed, GathersTheNamesChangedUntilTaken) {
  FeedOfToldChanges told;
  told.changes->tell(std::set<std::string>{"A.REC"});
  told.changes->tell(std::set<std::string>{"B.REC", "A.REC"});
  // One wait may not be enough. At generation 0 it returns at once, as 0 differs from 1; at 1 it
  // blocks until the second change makes it 2.
  while (told.feed.wait_past(1, hours(1)) < 2) {
  }
  ChangeFeed::Changes changes = told.feed.take_changes();
  EXPECT_EQ(changes.generation, 2u);
  EXPECT_EQ(changes.names, (std::set<std::string>{"A.REC", "B.REC"}));
  // After a take the names are known and empty, which is not the same as unknown.
  EXPECT_EQ(told.feed.take_changes().names, std::set<std::string>{});

  told.changes->tell();
  // A known name after an unknown change must not make the set look complete again.
  told.changes->tell(std::set<std::string>{"C.REC"});
  while (told.feed.wait_past(3, hours(1)) < 4) {
  }
  changes = told.feed.take_changes();
  EXPECT_EQ(changes.generation, 4u);
  EXPECT_FALSE(changes.names);
  EXPECT_EQ(told.feed.take_changes().names, std::set<std::string>{});
}

// Entries no page shows (notes, an editor's swap and backup files, a
// subfolder) raise nothing; a recipe and the book's files do.
TEST(ChangeFeed, OnlyChangesThePagesShowCount) {
  FeedOfToldChanges told;
  told.changes->tell(std::set<std::string>{"notes.TXT", ".A.REC.swp", "A.REC~", "sub", "4913"});
  told.changes->tell(std::set<std::string>{"A.REC", "A.REC~"});
  EXPECT_EQ(told.feed.wait_past(0, hours(1)), 1u);
  EXPECT_EQ(told.feed.take_changes().names, std::set<std::string>{"A.REC"});
  told.changes->tell(std::set<std::string>{"notes.TXT"});
  told.changes->tell(std::set<std::string>{"BOOK.DAT", "BOOK.DEF"});
  EXPECT_EQ(told.feed.wait_past(1, hours(1)), 2u);
  EXPECT_EQ(told.feed.take_changes().names, (std::set<std::string>{"BOOK.DAT", "BOOK.DEF"}));
}

// A folder removed and made again is watched again: its watch, lost with
// the folder, is opened anew once the folder is back, and a save in the
// new folder is told.
TEST(ChangeFeed, AFolderMadeAgainIsWatchedAgain) {
  TempDir dir;
  const std::string folder = dir.file("recipes");
  std::filesystem::create_directory(folder);
  Result<std::unique_ptr<FolderWatch>> watch = FolderWatch::open(folder);
  ASSERT_TRUE(watch) << watch.reason();
  if ((*watch)->polls()) GTEST_SKIP() << "the system cannot tell of a folder's removal";
  ChangeFeed feed(std::move(*watch), [&]() -> std::unique_ptr<FolderWatch> {
    Result<std::unique_ptr<FolderWatch>> again = FolderWatch::open(folder);
    return again ? std::move(*again) : nullptr;
  });
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  // Raised when the folder is back (the removal of an empty folder tells
  // nothing of itself).
  const std::uint64_t seen = feed.wait_past(0, milliseconds(10'000));
  ASSERT_GE(seen, 1u);
  write_file(folder + "/A.REC", "saved");
  EXPECT_GT(feed.wait_past(seen, milliseconds(10'000)), seen);
}

// The feed over a real folder: a file saved there raises the generation.
TEST(ChangeFeed, TellsOfAFileSavedInTheFolder) {
  TempDir dir;
  Result<std::unique_ptr<FolderWatch>> watch = FolderWatch::open(dir.path());
  ASSERT_TRUE(watch) << watch.reason();
  // The watch is opened before the file is written, and the feed is destroyed before the folder,
  // so its thread has ended by the time the folder goes.
  ChangeFeed feed(std::move(*watch));
  write_file(dir.file("A.REC"), "saved");
  // One save may be seen as several changes, so any generation but 0 will do.
  EXPECT_NE(feed.wait_past(0, milliseconds(10'000)), 0u);
}

}  // namespace
