#include "import/recipe_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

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
  Result<RecipeFolder> folder = RecipeFolder::open(dir.path(), false);
  ASSERT_TRUE(folder.ok());
  RecipeFolder::Placed first = folder->place("PIE", "mine");
  EXPECT_EQ(first.outcome, RecipeFolder::Outcome::kWritten);
  EXPECT_EQ(first.name, "PIE2.REC");
  EXPECT_EQ(read_file(dir.file("pie.rec")), "theirs");
  EXPECT_EQ(read_file(dir.file("PIE2.REC")), "mine");
  RecipeFolder::Placed again = folder->place("PIE", "mine");
  EXPECT_EQ(again.outcome, RecipeFolder::Outcome::kAlreadyThere);
  EXPECT_EQ(again.name, "PIE2.REC");
  RecipeFolder::Placed other = folder->place("pie", "another");
  EXPECT_EQ(other.name, "PIE3.REC");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 3u);  // no temporary file is left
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
    Result<RecipeFolder> folder = RecipeFolder::open(dir.path(), true);
    ASSERT_TRUE(folder.ok());
    std::vector<std::string> names;
    for (std::size_t n = 0; n < c.names.size(); ++n)
      names.push_back(folder->place(c.title, std::to_string(n)).name);
    EXPECT_EQ(names, c.names) << c.title;
  }
}

TEST(RecipeFolder, DryRunWritesNothing) {
  TempDir dir;
  Result<RecipeFolder> folder = RecipeFolder::open(dir.path(), true);
  ASSERT_TRUE(folder.ok());
  EXPECT_EQ(folder->place("PIE", "mine").outcome, RecipeFolder::Outcome::kWritten);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
