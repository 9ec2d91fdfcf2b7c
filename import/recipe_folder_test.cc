#include "import/recipe_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "platform/failing_file_system.h"
#include "platform/files.h"
#include "tests/support/recipes.h"
#include "tests/support/temp_dir.h"

namespace {

using Entries = std::map<std::string, std::string>;

// Each entry of the folder with the bytes it holds.
Entries entries_of(const std::string& path) {
  Entries entries;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    entries[entry.path().filename().string()] = read_file(entry.path().string());
  return entries;
}

RecipeFolder opened(const std::string& path, RecipeFolder::Options options = {}) {
  Result<RecipeFolder> folder = RecipeFolder::open(path, options);
  EXPECT_TRUE(folder.ok()) << folder.reason();
  return std::move(*folder);
}

std::size_t entries_in(const std::string& path) {
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path)) ++entries;
  return entries;
}

std::string recipe_titled(const std::string& title, const std::string& text) {
  return header_sections("DS", title, text, "\n");
}

TEST(RecipeFolder, NamesAreDosNamesFromTheTitle) {
  EXPECT_EQ(name_stem("APPLE-CRUMBLE"), "APPLECRU");
  EXPECT_EQ(name_stem("cr\u00E8me br\u00FBl\u00E9e"), "CREMEBRU");
  EXPECT_EQ(name_stem("\u4E2D\u6587"), "RECIPE");
  EXPECT_EQ(name_stem("---"), "RECIPE");
  for (const char* device : {"CON", "prn", "Aux", "NUL", "COM1", "LPT9"})
    EXPECT_EQ(name_stem(device).size(), std::string(device).size() + 1) << device;
  EXPECT_EQ(name_stem("COM10"), "COM10");
}

// A name taken without regard to case gives way; the same bytes are
// already there; an existing file is never written over.
TEST(RecipeFolder, NeverOverwritesAndKnowsWhatIsThere) {
  TempDir dir;
  write_file(dir.file("pie.rec"), "theirs");
  RecipeFolder folder = opened(dir.path());
  RecipeFolder::Placed first = folder.place("PIE", "PIE", "mine");
  EXPECT_EQ(first.outcome, RecipeFolder::Outcome::kWritten);
  EXPECT_EQ(first.name, "PIE2.REC");
  EXPECT_EQ(read_file(dir.file("pie.rec")), "theirs");
  EXPECT_EQ(read_file(dir.file("PIE2.REC")), "mine");
  RecipeFolder::Placed again = folder.place("PIE", "PIE", "mine");
  EXPECT_EQ(again.outcome, RecipeFolder::Outcome::kAlreadyThere);
  EXPECT_EQ(again.name, "PIE2.REC");
  RecipeFolder::Placed other = folder.place("pie", "PIE", "another");
  EXPECT_EQ(other.name, "PIE3.REC");
  EXPECT_EQ(entries_in(dir.path()), 3u);  // no temporary file is left
}

// Only a file of the title's own name series, of the same size and bytes,
// is the recipe again; a file of another name, or one that is no file, is
// never read. The bytes are compared past the first buffer too.
TEST(RecipeFolder, OnlyTheNameSeriesCanHoldTheRecipe) {
  const std::string recipe = recipe_titled("TART", std::string(200000, 'x'));
  std::string near = recipe;
  near[150000] = 'y';
  TempDir dir;
  write_file(dir.file("OTHER.REC"), recipe);
  write_file(dir.file("TART.REC"), near);
  std::filesystem::create_directory(dir.file("TART2.REC"));
  write_file(dir.file("TART3.REC"), recipe.substr(1));
  RecipeFolder folder = opened(dir.path());
  RecipeFolder::Placed placed = folder.place("Tart", "TART", recipe);
  EXPECT_EQ(placed.outcome, RecipeFolder::Outcome::kWritten);
  EXPECT_EQ(placed.name, "TART4.REC");
  write_file(dir.file("TART5.REC"), recipe + "more");
  write_file(dir.file("TART6.REC"), recipe.substr(0, 20));
  EXPECT_EQ(folder.place("Tart", "TART", recipe).name, "TART4.REC");
  EXPECT_EQ(folder.place("OTHER", "OTHER", recipe).name, "OTHER.REC");
  // Read from the disk a buffer at a time, in a later run, the file hashes
  // as the bytes in memory do.
  RecipeFolder later = opened(dir.path());
  RecipeFolder::Placed again = later.place("Tart", "TART", recipe);
  EXPECT_EQ(again.outcome, RecipeFolder::Outcome::kAlreadyThere);
  EXPECT_EQ(again.name, "TART4.REC");
}

// Every name a title's series can give, whatever the width of its number
// and the case of its letters, is looked at for the recipe; a name that
// only looks numbered is not.
TEST(RecipeFolder, TheWholeSeriesIsLookedAt) {
  struct Case {
    const char* title;
    const char* there;
    bool same;
  };
  const std::string recipe = recipe_titled("X", "the same bytes");
  for (const Case& c : {Case{"Pancakes", "PANCAK10.REC", true}, Case{"Pancakes", "pancake2.rec", true},
                        Case{"Pancakes", "PANCA100.REC", true}, Case{"Pancakes", "PANCAK02.REC", false},
                        Case{"Pancakes", "PANCAKE1.REC", false}, Case{"Pancakes", "PAN2.REC", false},
                        Case{"Pie", "PIE12.REC", true}, Case{"Pie", "PI12.REC", false},
                        Case{"Pie", "PIE.REC", true}, Case{"Pi", "PIE.REC", false}}) {
    TempDir dir;
    write_file(dir.file(c.there), recipe);
    RecipeFolder folder = opened(dir.path());
    RecipeFolder::Placed placed = folder.place(c.title, "X", recipe);
    EXPECT_EQ(placed.outcome == RecipeFolder::Outcome::kAlreadyThere, c.same) << c.there;
    if (c.same) {
      EXPECT_EQ(placed.name, c.there);
    }
  }
}

// A file of the same title, as the translator reads it, is named beside
// the new one; with `replace` the new one takes its place, once a run.
TEST(RecipeFolder, SameTitleIsKeptBesideOrReplaced) {
  for (bool replace : {false, true}) {
    TempDir dir;
    write_file(dir.file("PIE.REC"), "; a comment\n" + recipe_titled("PIE", "old"));
    write_file(dir.file("PIE2.REC"), recipe_titled("OTHER", "theirs"));
    RecipeFolder folder = opened(dir.path(), {false, replace});
    RecipeFolder::Placed placed = folder.place("Pie", "PIE", recipe_titled("PIE", "new"));
    RecipeFolder::Placed second = folder.place("Pie", "PIE", recipe_titled("PIE", "newer"));
    EXPECT_EQ(read_file(dir.file("PIE2.REC")), recipe_titled("OTHER", "theirs"));
    if (replace) {
      EXPECT_EQ(placed.outcome, RecipeFolder::Outcome::kReplaced);
      EXPECT_EQ(placed.name, "PIE.REC");
      EXPECT_EQ(read_file(dir.file("PIE.REC")), recipe_titled("PIE", "new"));
      EXPECT_EQ(second.name, "PIE3.REC");
      EXPECT_EQ(second.same_title, "");
    } else {
      EXPECT_EQ(placed.outcome, RecipeFolder::Outcome::kWritten);
      EXPECT_EQ(placed.name, "PIE3.REC");
      EXPECT_EQ(placed.same_title, "PIE.REC");
      EXPECT_EQ(second.name, "PIE4.REC");
      EXPECT_EQ(second.same_title, "PIE.REC");
    }
    EXPECT_EQ(entries_in(dir.path()), replace ? 3u : 4u) << replace;
  }
}

// A file far larger than any recipe, in the series or not, costs a look
// at its size and at its start, never a read of the whole.
TEST(RecipeFolder, LargeFilesAreNotRead) {
  TempDir dir;
  for (const char* name : {"HUGE.REC", "SOUP.REC"}) {
    write_file(dir.file(name), "");
    std::filesystem::resize_file(dir.file(name), std::uintmax_t{1} << 30);  // sparse
  }
  RecipeFolder folder = opened(dir.path());
  EXPECT_EQ(folder.place("Soup", "SOUP", recipe_titled("SOUP", "hot")).name, "SOUP2.REC");
}

// The number that tells two recipes apart never makes a device name.
TEST(RecipeFolder, NumberedNamesAreNoDeviceNames) {
  struct Case {
    const char* title;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{"Com", {"COM.REC", "COM10.REC"}}, Case{"lpt", {"LPT.REC", "LPT10.REC"}},
                        Case{"Comb", {"COMB.REC", "COMB2.REC"}}}) {
    TempDir dir;
    RecipeFolder folder = opened(dir.path(), {true, false});
    std::vector<std::string> names;
    for (std::size_t n = 0; n < c.names.size(); ++n)
      names.push_back(folder.place(c.title, c.title, std::to_string(n)).name);
    EXPECT_EQ(names, c.names) << c.title;
  }
}

// A dry run takes a folder that is not there as empty.
TEST(RecipeFolder, DryRunWritesNothing) {
  TempDir dir;
  for (const std::string& path : {dir.path(), dir.file("NEW")}) {
    RecipeFolder folder = opened(path, {true, false});
    EXPECT_EQ(folder.place("PIE", "PIE", "mine").outcome, RecipeFolder::Outcome::kWritten);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The folder work of an import stepped through every fault it can meet:
// each call to the file system (the listing, a look at a size, each open
// and read of a file compared, each creation, write, naming, close and
// move of a file written, and the removes that take one back) fails in
// turn, with unnamed files and without, with and without --replace, and
// with removes that work or fail. The fixture has a recipe of the same
// title to keep beside or replace, one already there, and one of another
// title in the series of a new one.
class RecipeFolderFaults : public testing::TestWithParam<std::tuple<bool, bool, bool>> {};

struct Imported {
  const char* title;
  std::string bytes;
};

// What the recipe's failure says when a call of this kind fails; null for
// the calls whose failure is gone around or taken as the answer: without
// an unnamed file or a held folder, the file is written under a temporary
// name; a file whose size cannot be learnt or that does not open is not
// one the recipe can be.
const char* failure_of(FailingFileSystem::Call call) {
  using Call = FailingFileSystem::Call;
  switch (call) {
    case Call::kReadAt:
      return "cannot read";
    case Call::kCreateExclusive:
    case Call::kWriteAt:
    case Call::kNameUnnamed:
    case Call::kCloseFile:
    case Call::kMoveToNewName:
    case Call::kReplaceFile:
      return "cannot write";
    default:
      return nullptr;
  }
}

TEST_P(RecipeFolderFaults, EachRecipeIsWholeOrAbsentAndAFailureNamesIt) {
  const auto& [replace, unnamed_files, removes_work] = GetParam();
  const std::vector<Imported> recipes = {{"PIE", recipe_titled("PIE", "new")},
                                         {"SOUP", recipe_titled("SOUP", "hot")},
                                         {"TART", recipe_titled("TART", "sweet")},
                                         {"BREAD", recipe_titled("BREAD", "plain")}};
  for (std::uint64_t n = 1;; ++n) {
    SCOPED_TRACE("call " + std::to_string(n) + " failing");
    TempDir dir;
    write_file(dir.file("PIE.REC"), recipe_titled("PIE", "old"));
    write_file(dir.file("SOUP.REC"), recipes[1].bytes);
    write_file(dir.file("TART.REC"), recipe_titled("OTHER", "theirs"));
    const Entries before = entries_of(dir.path());
    FailingFileSystem files(real_file_system(), n, "injected");
    if (!unnamed_files) files.always_fail(FailingFileSystem::Call::kCreateUnnamedIn);
    if (!removes_work) files.always_fail(FailingFileSystem::Call::kRemoveFile);
    Result<RecipeFolder> folder = RecipeFolder::open(dir.path(), {false, replace}, files);
    if (!folder) {
      EXPECT_EQ(folder.reason(), "injected");
      EXPECT_EQ(entries_of(dir.path()), before);
      continue;
    }
    // What the folder should hold: what was there, and each recipe placed.
    Entries expected = before;
    std::string left;  // what the failures say they could not take back
    for (const Imported& imported : recipes) {
      SCOPED_TRACE(imported.title);
      const bool met_before = files.failed();
      RecipeFolder::Placed placed = folder->place(imported.title, imported.title, imported.bytes);
      const bool met_here = files.failed() && !met_before;
      const char* what_failed = met_here ? failure_of(*files.failed_call()) : nullptr;
      if (placed.outcome == RecipeFolder::Outcome::kFailed) {
        ASSERT_TRUE(what_failed) << "a failure no fault made: " << placed.why;
        EXPECT_NE(placed.why.find(std::string(".REC: ") + what_failed + ": injected"),
                  std::string::npos)
            << placed.why;
        left += placed.why;
      } else {
        EXPECT_FALSE(what_failed) << "a fault in silence: " << what_failed;
        expected[placed.name] = imported.bytes;
      }
    }
    const Entries after = entries_of(dir.path());
    for (const auto& [name, bytes] : after) {
      if (!expected.contains(name) || expected.at(name) != bytes) {
        EXPECT_NE(left.find(join_path(dir.path(), name) + " is left"), std::string::npos)
            << name << " holds \"" << bytes << "\"; the failures said: " << left;
      }
    }
    for (const auto& [name, bytes] : expected) EXPECT_TRUE(after.contains(name)) << name;
    if (!files.failed()) {
      // The run met no fault: every recipe went where it belongs.
      EXPECT_EQ(after.at("SOUP.REC"), recipes[1].bytes);
      EXPECT_EQ(after.at(replace ? "PIE.REC" : "PIE2.REC"), recipes[0].bytes);
      EXPECT_EQ(after.at("TART2.REC"), recipes[2].bytes);
      EXPECT_EQ(after.at("BREAD.REC"), recipes[3].bytes);
      // At least the listing, a look at each file's size and four calls
      // for each file written.
      EXPECT_GE(n, 1 + 3 + 3 * 4u);
      return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RecipeFolderFaults, testing::Combine(testing::Bool(), testing::Bool(), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<bool, bool, bool>>& case_info) {
      const auto& param = case_info.param;
      return std::string(std::get<0>(param) ? "Replacing" : "Beside") +
             (std::get<1>(param) ? "_Unnamed" : "_Temporary") +
             (std::get<2>(param) ? "" : "_RemovesFail");
    });

}  // namespace
