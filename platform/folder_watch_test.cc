#include "platform/folder_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

#include "tests/support/temp_dir.h"

namespace {

using std::chrono::milliseconds;
using Opener = std::function<Result<std::unique_ptr<FolderWatch>>(const std::string&)>;

// Each way of watching, under the name the tests show. The system's
// notification where it has one, and polling, quick here so that the
// tests are.
struct Watcher {
  const char* name;
  Opener open;
};
const Watcher kWatchers[] = {
    {"System", [](const std::string& folder) { return FolderWatch::open(folder); }},
    {"Polling", [](const std::string& folder) { return FolderWatch::open_polling(folder, milliseconds(10)); }},
};

// A change to a folder that holds A.REC, "first".
struct Change {
  const char* name;
  std::function<void(const TempDir&)> make;
};
// Each entry relies on A.REC being there already. "Write" takes it from 5 bytes to 13, so polling
// can tell the change by size even where the modification time comes out the same.
const Change kChanges[] = {
    {"NewFile", [](const TempDir& dir) { write_file(dir.file("B.REC"), "new"); }},
    {"Write", [](const TempDir& dir) { write_file(dir.file("A.REC"), "written again"); }},
    {"Remove", [](const TempDir& dir) { std::filesystem::remove(dir.file("A.REC")); }},
    {"Rename", [](const TempDir& dir) { std::filesystem::rename(dir.file("A.REC"), dir.file("C.REC")); }},
};

// GoogleTest finds these overloads by argument-dependent lookup and shows the name instead of the
// raw bytes of the struct.
void PrintTo(const Watcher& watcher, std::ostream* out) { *out << watcher.name; }
void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

// Long enough for any machine to tell a change; a watch that sees the
// change returns long before.
constexpr milliseconds kPatience(10'000);
// Many times the polling interval.
constexpr milliseconds kQuiet(150);

std::unique_ptr<FolderWatch> watch_folder(const Watcher& watcher, const TempDir& dir) {
  Result<std::unique_ptr<FolderWatch>> watch = watcher.open(dir.path());
  // ASSERT macros need a function returning void, so the failure is recorded here and a null
  // pointer returned. Callers must check it before using the watch.
  if (!watch) ADD_FAILURE() << watch.reason();
  return watch ? std::move(*watch) : nullptr;
}

class EachWatcher : public testing::TestWithParam<Watcher> {};

TEST_P(EachWatcher, SeesNothingWhenNothingChanges) {
  TempDir dir;
  write_file(dir.file("A.REC"), "first");
  std::unique_ptr<FolderWatch> watch = watch_folder(GetParam(), dir);
  ASSERT_TRUE(watch);
  // At an interval of 10 ms, this wait gives polling about 15 looks at an unchanged folder.
  EXPECT_FALSE(watch->wait(kQuiet));
  // A timeout of zero has to come back without a change too, rather than count as one.
  EXPECT_FALSE(watch->wait(milliseconds(0)));
}

TEST_P(EachWatcher, FailsNamingAFolderThatIsNotThere) {
  TempDir dir;
  const std::string missing = dir.file("missing");
  Result<std::unique_ptr<FolderWatch>> watch = GetParam().open(missing);
  ASSERT_FALSE(watch);
  // The reason must hold the folder's path; open_polling puts it in front of the system's own
  // words.
  EXPECT_NE(watch.reason().find(missing), std::string::npos) << watch.reason();
}

// A change seen once is not seen again: the next wait sees the next one.
TEST_P(EachWatcher, SeesEachChangeInTurn) {
  TempDir dir;
  write_file(dir.file("A.REC"), "first");
  std::unique_ptr<FolderWatch> watch = watch_folder(GetParam(), dir);
  ASSERT_TRUE(watch);
  write_file(dir.file("B.REC"), "new");
  EXPECT_TRUE(watch->wait(kPatience));
  // Making and filling one file can show as more than one change. Draining until a whole quiet
  // period passes ensures that the wait after the removal is answered by the removal, not by a
  // leftover of the write.
  while (watch->wait(kQuiet)) {
  }
  std::filesystem::remove(dir.file("B.REC"));
  EXPECT_TRUE(watch->wait(kPatience));
}

// A watch is lost with its folder, so that the folder made again can be
// watched anew.
TEST_P(EachWatcher, IsLostWithItsFolder) {
  TempDir dir;
  const std::string folder = dir.file("recipes");
  std::filesystem::create_directory(folder);
  Result<std::unique_ptr<FolderWatch>> watch = GetParam().open(folder);
  ASSERT_TRUE(watch) << watch.reason();
  EXPECT_FALSE((*watch)->lost());
  std::filesystem::remove(folder);
  for (auto end = std::chrono::steady_clock::now() + kPatience;
       !(*watch)->lost() && std::chrono::steady_clock::now() < end;)
    (*watch)->wait(milliseconds(10));
  EXPECT_TRUE((*watch)->lost());
}

INSTANTIATE_TEST_SUITE_P(FolderWatch, EachWatcher, testing::ValuesIn(kWatchers),
                         [](const auto& test) { return std::string(test.param.name); });

// Combine pairs both watchers with all four changes, giving eight tests, each starting from a
// fresh folder.
class EachChange : public testing::TestWithParam<std::tuple<Watcher, Change>> {};

TEST_P(EachChange, IsSeen) {
  const auto& [watcher, change] = GetParam();
  TempDir dir;
  // Written before the watch opens, so that A.REC belongs to the starting state and only the
  // change under test can end the wait.
  write_file(dir.file("A.REC"), "first");
  std::unique_ptr<FolderWatch> watch = watch_folder(watcher, dir);
  ASSERT_TRUE(watch);
  change.make(dir);
  EXPECT_TRUE(watch->wait(kPatience));
}

INSTANTIATE_TEST_SUITE_P(FolderWatch, EachChange, testing::Combine(testing::ValuesIn(kWatchers), testing::ValuesIn(kChanges)),
                         [](const auto& test) {
                           // GoogleTest wants unique names of letters and digits, so the two are
                           // joined directly, as in "PollingRename".
                           return std::string(std::get<0>(test.param).name) + std::get<1>(test.param).name;
                         });

// The system's watch says which entries changed, so that a folder of many
// need not be looked at whole; polling says it cannot.
TEST(FolderWatch, NamesWhatChangedWhereItCan) {
  TempDir dir;
  write_file(dir.file("A.REC"), "first");
#ifdef __linux__
  Result<std::unique_ptr<FolderWatch>> told = FolderWatch::open(dir.file(""));
  ASSERT_TRUE(told);
  write_file(dir.file("B.REC"), "new");
  std::filesystem::rename(dir.file("A.REC"), dir.file("C.REC"));
  // A rename touches two names, the old and the new, so both A.REC and C.REC are expected.
  const std::set<std::string> expected{"A.REC", "B.REC", "C.REC"};
  std::set<std::string> seen;
  // The names may arrive over several waits, so they are gathered into one set. The set is tested
  // first, so a complete one ends the loop without another wait; a wait that times out also ends
  // it, and the comparison below then shows what is lacking.
  while (seen != expected && (*told)->wait(kPatience)) {
    std::optional<std::set<std::string>> names = (*told)->take_changed_names();
    ASSERT_TRUE(names);
    seen.insert(names->begin(), names->end());
  }
  EXPECT_EQ(seen, expected);
#endif
  Result<std::unique_ptr<FolderWatch>> polling = FolderWatch::open_polling(dir.file(""), milliseconds(10));
  ASSERT_TRUE(polling);
  write_file(dir.file("D.REC"), "new");
  ASSERT_TRUE((*polling)->wait(kPatience));
  // PollingWatch keeps the base class's answer, which is nothing: any entry may have changed.
  EXPECT_FALSE((*polling)->take_changed_names());
}

TEST(FolderWatch, SaysWhetherItPolls) {
  TempDir dir;
  Result<std::unique_ptr<FolderWatch>> polling = FolderWatch::open_polling(dir.file(""));
  ASSERT_TRUE(polling);
  EXPECT_TRUE((*polling)->polls());
#ifdef __linux__
  Result<std::unique_ptr<FolderWatch>> told = FolderWatch::open(dir.file(""));
  ASSERT_TRUE(told);
  // Falling back to polling would fail this check, so the test needs a system where notification
  // can be had.
  EXPECT_FALSE((*told)->polls());
#endif
}

TEST(FileStamp, StampsARegularFileAsTheListingDoes) {
  TempDir dir;
  write_file(dir.file("A.REC"), "first");
  const std::optional<EntryStamp> stamp = file_stamp(dir.file("A.REC"));
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->size, 5u);
  Result<std::vector<EntryStamp>> listed = folder_stamps(dir.file(""));
  ASSERT_TRUE(listed);
  // The listing comes in the system's order, so the entry is looked up by name.
  for (const EntryStamp& entry : *listed) {
    if (entry.name == "A.REC") {
      // Equal times let a stamp from either source be compared with one from the other.
      EXPECT_EQ(entry.modified, stamp->modified);
    }
  }
  EXPECT_FALSE(file_stamp(dir.file("MISSING.REC")));
  EXPECT_FALSE(file_stamp(dir.file("")));  // the folder itself
}

#ifndef _WIN32
// Links are made only where no privilege is needed for them.
TEST(FileStamp, FollowsLinks) {
  TempDir dir;
  write_file(dir.file("A.REC"), "first");
  // A relative target is resolved from the link's own folder, so this leads to the A.REC beside
  // it.
  std::filesystem::create_symlink("A.REC", dir.file("LINK.REC"));
  std::filesystem::create_symlink("GONE.REC", dir.file("DANGLING.REC"));
  const std::optional<EntryStamp> linked = file_stamp(dir.file("LINK.REC"));
  ASSERT_TRUE(linked);
  // The same identity shows that the link was followed: the link itself has an inode of its own.
  EXPECT_EQ(linked->identity, file_stamp(dir.file("A.REC"))->identity);
  EXPECT_FALSE(file_stamp(dir.file("DANGLING.REC")));
}
#endif

}  // namespace
