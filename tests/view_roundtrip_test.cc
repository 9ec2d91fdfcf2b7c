// The writer and the reader agree: a book built by trevano, read back page
// by page with `trevano-view --raw`, gives exactly what the translation
// writes for each recipe.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "bookfiles/recipe_files.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

namespace fs = std::filesystem;

namespace {

// What the translation writes for one recipe, made in memory.
std::string translated_page(const std::string& recipe_name) {
  UniqueFd recipe(std::move(*open_for_reading(recipe_name)));
  RecipeSource in(recipe.get(), RecipeSource::FileKind::kRegular);
  Translation translation = translate_kept(in, false);
  EXPECT_TRUE(translation.read && translation.findings.empty()) << recipe_name;
  return std::move(translation.page);
}

TEST(ViewRoundTrip, EveryPageReadsBackAsTranslated) {
  TempWorkDir work;
  for (const fs::path& source : {fs::path(TREVANO_SOURCE_DIR) / "examples",
                                 fs::path(TREVANO_CASES_DIR) / "complete-book" / "in"})
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.path().extension() != ".sh") fs::copy(entry.path(), work.dir.path());

  RunOptions options;
  options.stdin_bytes = "Round Trip\n";
  ASSERT_EQ(run_program(work.dir.path(), {"BOOK"}, options).status, 0);

  std::vector<std::string> recipes = find_recipe_files();
  ASSERT_EQ(recipes.size(), 7u);
  options.program = TREVANO_VIEW_BINARY;
  for (std::size_t n = 1; n <= recipes.size(); ++n) {
    SCOPED_TRACE(recipes[n - 1]);
    RunResult shown = run_program(work.dir.path(), {"--raw", "BOOK", std::to_string(n)}, options);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, translated_page(recipes[n - 1]));
  }
}

}  // namespace
