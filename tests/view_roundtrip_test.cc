// The writer and the reader agree: a book built by trevano, read back page
// by page with `trevano-view --raw`, gives exactly what the translation
// writes for each recipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/recipe_search.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "translate/compile_recipe.h"
#include "translate/section_reader.h"

namespace fs = std::filesystem;

namespace {

// What the translation writes for one recipe, made in memory.
std::string translated_page(const std::string& recipe_name) {
  UniqueFd recipe(open_for_reading(recipe_name));
  UniqueFd page_file(memfd_create("page", MFD_CLOEXEC));
  FileWriter page(dup(page_file.get()));
  TranslationState state;
  state.reset_for_recipe();
  translate_recipe(recipe.get(), state, page);
  page.close();
  std::string bytes(static_cast<std::size_t>(lseek(page_file.get(), 0, SEEK_END)), '\0');
  if (pread(page_file.get(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
    ADD_FAILURE() << "cannot read the page back";
  return bytes;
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
