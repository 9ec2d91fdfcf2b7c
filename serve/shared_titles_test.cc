#include "serve/shared_titles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "platform/files.h"
#include "serve/index_page.h"
#include "serve/recipe_cache.h"
#include "tests/support/temp_dir.h"
#include "translate/recipe_check.h"
#include "translate/translate.h"

namespace {

// B.REC gives two header blocks, the second with A.REC's title, and has a
// fault before it and one after; C.REC gives B.REC's first title.
const std::vector<std::pair<std::string, std::string>> kFolder = {
    {"A.REC", ".TYPE\nDS\n.TITLE\nPIE\n.SHORTDESC\nOne\nBake.\n"},
    {"B.REC",
     ".TYPE\nDS\n.TITLE\nTART\n.SHORTDESC\nTwo\nBake \\IT{well.\n"
     ".TITLE\nPIE\n.SHORTDESC\nThree\nCool \\IT{it.\n"},
    {"C.REC", ".TYPE\nDS\n.TITLE\nTART\n.SHORTDESC\nFour\nServe.\n"},
};

std::string lint_report() {
  std::string report;
  RecipeChecker checker([&](std::string_view line) { report.append(line); });
  for (const auto& [name, source] : kFolder) {
    Result<ReadableFile> file = open_regular_file(name);
    EXPECT_TRUE(file);
    checker.check(file->fd.get(), name);
  }
  return report;
}

std::string entry_in_index(const std::shared_ptr<const FolderState>& folder, std::size_t at) {
  return std::string(IndexPage(folder).piece(at + 1));
}

// A recipe's page and the index warn of a title given before exactly as
// trevano-lint does, in its words and in its order among the rest.
TEST(SharedTitles, WarnedAsTheCheckerWarns) {
  TempWorkDir work;
  for (const auto& [name, source] : kFolder) write_file(name, source);
  RecipeCache cache;
  const auto folder = cache.refresh();

  std::string shown;
  for (const auto& [name, source] : kFolder)
    for (const Diagnostic& finding : findings_with_shared_titles(
             translate_in_memory(source, true), name, *folder->titles))
      shown += name + ":" + finding_text(finding) + "\n";
  EXPECT_EQ(shown, lint_report());
  EXPECT_NE(shown.find("B.REC:9: warning: the title PIE is also the title of A.REC:4"),
            std::string::npos)
      << shown;

  EXPECT_NE(entry_in_index(folder, 0).find(">0 errors, 0 warnings<"), std::string::npos);
  EXPECT_NE(entry_in_index(folder, 1).find(">2 errors, 1 warning<"), std::string::npos);
  EXPECT_NE(entry_in_index(folder, 2).find(">0 errors, 1 warning<"), std::string::npos);
}

// Where only the saved names are looked at again: a save that begins the
// sharing begins the warning, one that keeps it keeps it, and one that
// ends it ends it.
TEST(SharedTitles, FollowTheSaves) {
  TempWorkDir work;
  write_file("A.REC", kFolder[0].second);
  write_file("C.REC", kFolder[2].second);
  RecipeCache cache;
  const auto before = cache.refresh();
  EXPECT_TRUE(before->shared_titles->empty());

  std::string tart = kFolder[0].second;
  write_file("A.REC", tart.replace(tart.find("PIE"), 3, "TART"));
  const auto shared = cache.refresh(*before, {"A.REC"});
  ASSERT_EQ(shared->shared_titles->size(), 1u);
  EXPECT_EQ(shared->shared_titles->begin()->first, shared->recipes[1].get());
  EXPECT_NE(entry_in_index(shared, 1).find(">0 errors, 1 warning<"), std::string::npos);

  // A save that keeps the title: the warning stays, beside the new counts.
  write_file("C.REC", std::string(kFolder[2].second) + "Bake \\IT{well.\n");
  const auto kept = cache.refresh(*shared, {"C.REC"});
  ASSERT_EQ(kept->shared_titles->size(), 1u);
  EXPECT_EQ(kept->shared_titles->begin()->first, kept->recipes[1].get());
  EXPECT_NE(entry_in_index(kept, 1).find(">1 error, 1 warning<"), std::string::npos);

  std::filesystem::remove("A.REC");
  const auto alone = cache.refresh(*kept, {"A.REC"});
  EXPECT_TRUE(alone->shared_titles->empty());
  EXPECT_NE(entry_in_index(alone, 0).find(">1 error, 0 warnings<"), std::string::npos);
}

// Each recipe's shared-title warnings and index entry, by name.
std::map<std::string, std::pair<std::vector<Diagnostic>, std::string>> warnings_by_name(
    const FolderState& folder) {
  std::map<std::string, std::pair<std::vector<Diagnostic>, std::string>> warnings;
  for (const auto& recipe : folder.recipes) {
    const auto shared = folder.shared_titles->find(recipe.get());
    warnings[recipe->name] = {
        shared_title_warnings(*recipe, *folder.titles),
        shared != folder.shared_titles->end() ? shared->second : recipe->index_entry};
  }
  return warnings;
}

// Saves, additions and removals drawn at random among a few titles, each
// followed by the saved name alone: the shared titles kept up to date save
// by save are those found anew over the whole folder.
TEST(SharedTitles, KeptUpToDateAsFoundAnew) {
  TempWorkDir work;
  const std::vector<std::string> titles = {"PIE", "TART", "CAKE"};
  std::mt19937 random(7);
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  auto recipe = [&] {
    std::string source;
    for (std::size_t block = pick(2); block < 2; ++block)
      source += ".TYPE\nDS\n.TITLE\n" + titles[pick(titles.size())] + "\n.SHORTDESC\nd\n";
    return source;
  };
  RecipeCache cache;
  std::shared_ptr<const FolderState> folder = cache.refresh();
  for (int step = 0; step < 200; ++step) {
    const std::string name = "R" + std::to_string(pick(8)) + ".REC";
    if (pick(4) == 0)
      std::filesystem::remove(name);
    else
      write_file(name, recipe());
    folder = cache.refresh(*folder, {name});
    FolderState whole;
    whole.recipes = folder->recipes;
    find_shared_titles(whole);
    ASSERT_EQ(warnings_by_name(*folder), warnings_by_name(whole)) << "step " << step;
  }
}

}  // namespace
