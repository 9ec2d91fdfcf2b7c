/*
 * These tests run the recipe cache against real files in a temporary folder and check its
 * summaries, its count of translations and the folder state it returns. A test writes files, calls
 * refresh, changes the folder and refreshes again, so the translation count shows which files were
 * translated anew. The cache is given no path and works on the current folder, which is why a
 * TempWorkDir comes first in each test. The broken recipe also exercises first_build_failure,
 * which reads the folder state that refresh returns.
 */
#include "serve/recipe_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "serve/index_page.h"
#include "tests/support/temp_dir.h"

namespace {

// The smallest recipe here that gives no errors: a full header block, one ingredient line and one
// line of method.
constexpr const char* kLemonade =
    ".TYPE\nDR\n.TITLE\nLEMONADE\n.SHORTDESC\nStill lemonade\n4{IG}lemons\nStir.\n";
// Two errors in one recipe: the space in the title, and the brace after \IT that is never closed.
// Only the first of them stops a build.
constexpr const char* kBroken =
    ".TYPE\nDR\n.TITLE\nBROKEN PIE\n.SHORTDESC\nA pie\nBake \\IT{well.\n";

// B.REC is written first, yet A.REC must come out at index 0: the order is that of the names, not
// of the writing.
TEST(RecipeCache, SummarizesEachRecipeInBuildOrder) {
  TempWorkDir work;
  write_file("B.REC", kBroken);
  write_file("A.REC", kLemonade);
  RecipeCache cache;
  auto folder = cache.refresh();
  ASSERT_EQ(folder->recipes.size(), 2u);
  const RecipeSummary& lemonade = *folder->recipes[0];
  EXPECT_EQ(lemonade.name, "A.REC");
  EXPECT_EQ(lemonade.title, "LEMONADE");
  EXPECT_EQ(lemonade.type, "DR");
  EXPECT_EQ(lemonade.shortdesc, "Still lemonade");
  EXPECT_EQ(lemonade.errors, 0u);
  // Title, short description and ingredient line run together in lower case, with {IG} turned into
  // a tab. The method line "Stir." is left out.
  EXPECT_EQ(lemonade.search_text, "lemonade still lemonade 4\tlemons ");
  const RecipeSummary& broken = *folder->recipes[1];
  EXPECT_EQ(broken.errors, 2u);
  EXPECT_EQ(broken.build_failure, "recipe title cannot contain spaces");
  const std::optional<BuildFailure> failure = first_build_failure(*folder);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->line, "ERROR: recipe title cannot contain spaces");
  EXPECT_EQ(failure->recipe, "B.REC");
}

TEST(RecipeCache, OnlyAChangedFileIsTranslatedAgain) {
  TempWorkDir work;
  write_file("A.REC", kLemonade);
  write_file("B.REC", kLemonade);
  RecipeCache cache;
  (void)cache.refresh();
  // Both files hold the same bytes, yet each is translated: summaries are kept by file name, not
  // by content.
  EXPECT_EQ(cache.translations(), 2u);
  (void)cache.refresh();
  EXPECT_EQ(cache.translations(), 2u);

  write_file("B.REC", kBroken);  // a save: another size
  auto folder = cache.refresh();
  EXPECT_EQ(cache.translations(), 3u);
  EXPECT_EQ(folder->recipes[1]->errors, 2u);

  // The same size, another modification time.
  const auto when = std::filesystem::last_write_time("A.REC");
  // The replacement puts a dot where a dot already stood, so the bytes stay the same. The new
  // modification time alone must cause the fourth translation.
  write_file("A.REC", std::string(kLemonade).replace(0, 1, "."));
  std::filesystem::last_write_time("A.REC", when + std::chrono::seconds(5));
  (void)cache.refresh();
  EXPECT_EQ(cache.translations(), 4u);

  std::filesystem::remove("B.REC");
  folder = cache.refresh();
  // Removing a file drops its summary from the folder state without translating anything.
  EXPECT_EQ(cache.translations(), 4u);
  ASSERT_EQ(folder->recipes.size(), 1u);
  EXPECT_EQ(folder->names, std::vector<std::string>{"A.REC"});
}

// Where the watch names what changed, only those entries are looked at:
// the result is what a whole listing gives, and only the saved and the
// new recipe are translated.
TEST(RecipeCache, TheNamesThatChangedGiveWhatAWholeListingGives) {
  TempWorkDir work;
  for (const char* name : {"A.REC", "B.REC", "C.REC"}) write_file(name, kLemonade);
  RecipeCache cache;
  const auto before = cache.refresh();
  write_file("B.REC", kBroken);
  std::filesystem::remove("C.REC");
  write_file("AA.REC", kLemonade);
  write_file("NOTES.TXT", "not a recipe");
  // The set mixes an untouched recipe, a new one, a saved one, a removed one and a file that is no
  // recipe. Three translations came before, and AA.REC and B.REC bring them to five.
  const auto after = cache.refresh(*before, {"A.REC", "AA.REC", "B.REC", "C.REC", "NOTES.TXT"});
  EXPECT_EQ(cache.translations(), 5u);
  EXPECT_EQ(after->names, (std::vector<std::string>{"A.REC", "AA.REC", "B.REC"}));
  ASSERT_EQ(after->recipes.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(after->recipes[i]->name, after->names[i]);
  // Pointers are compared here: the untouched recipe keeps the very summary object it had before.
  EXPECT_EQ(after->recipes[0], before->recipes[0]);
  EXPECT_EQ(after->recipes[2]->errors, 2u);

  // A whole listing afterwards translates nothing, so the summaries made by the call above must
  // have been kept in the cache.
  const auto listed = cache.refresh();
  EXPECT_EQ(listed->names, after->names);
  EXPECT_EQ(cache.translations(), 5u);
}

// A recipe whose page has no header block to read is named by the title
// its source gives and its first error, never by its page's first line
// (here a heading in bold, or the .RH line of a title with a space).
TEST(RecipeCache, AnUnreadHeaderIsNamedFromTheSource) {
  struct Case {
    const char* source;
    const char* title;
    const char* first_error;
  };
  const std::vector<Case> cases = {
      {".TYPE\nDS\n.TITLE\nSTEW\n.Method\nSimmer.\n", "STEW",
       "6: error: mandatory section not present or incomplete [missing-section]"},
      {".TYPE\nDS\n.TITLE\nBEEF STEW\n.SHORTDESC\nd\n", "BEEF STEW",
       "4:5: error: recipe title cannot contain spaces [title-space]"},
      {".SHORTDESC\nd\n.Method\n", "",
       "2: error: .SHORTDESC encountered before .TYPE [shortdesc-early]"},
  };
  TempWorkDir work;
  for (const Case& c : cases) {
    write_file("R.REC", c.source);
    // Called directly, without a cache, so that R.REC is summarized afresh for each case although
    // its name never changes.
    const RecipeSummary summary = summarize_recipe("R.REC", EntryStamp{"R.REC"});
    EXPECT_EQ(summary.title, c.title) << c.source;
    EXPECT_EQ(summary.type, "") << c.source;
    EXPECT_EQ(summary.first_error, c.first_error) << c.source;
  }
}

// With no recipes at all the result is a failure with its own message, not an empty optional.
TEST(RecipeCache, AnEmptyFolderWouldNotBuild) {
  TempWorkDir work;
  RecipeCache cache;
  const std::optional<BuildFailure> failure = first_build_failure(*cache.refresh());
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->line, "ERROR: no recipe files found");
}

}  // namespace
