// trevano-import end to end: recipes imported from every format build with
// trevano, pass trevano-lint with no finding, and the book shows every
// ingredient and step; and importing again changes nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "tests/support/case_name.h"
#include "tests/support/fault_points.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

#ifdef TREVANO_IMPORT_BINARY

const fs::path kCases = TREVANO_CASES_DIR;

// Runs the importer in `folder` and otherwise with the default options. Tests that need a memory
// limit, a failing call or a process still running set up their own RunOptions instead.
RunResult import(const std::string& folder, const std::vector<std::string>& args) {
  RunOptions options;
  options.program = TREVANO_IMPORT_BINARY;
  return run_program(folder, args, options);
}

TEST(ImportRoundTrip, EveryFormatBuildsCleanAndShowsEverything) {
  SKIP_ON_WINDOWS_BUILD("trevano-import is built for Linux only");
  TempDir work;
  // The inputs are read where they lie, not copied, so BOOKDIR holds only what the importer itself
  // wrote when the builder runs there.
  const std::vector<fs::path> inputs = {kCases / "import-mealmaster/in/RECIPES.MMF",
                                        kCases / "import-mastercook/in/EXPORT.MXP",
                                        kCases / "import-web-page/in/PAGE.HTML",
                                        kCases / "import-json-shapes/in/list.json"};
  std::vector<std::string> args = {"--into", "BOOKDIR"};
  for (const fs::path& input : inputs) args.push_back(input.string());
  RunResult imported = import(work.path(), args);
  EXPECT_EQ(imported.status, 1) << imported.err;  // the inputs hold faults of their own
  const std::string folder = work.file("BOOKDIR");

  RunOptions typed;
  typed.stdin_bytes = "Imported\n";
  RunResult built = run_program(folder, {"BOOK"}, typed);
  // Stops here on failure: without a built book, the checks of the viewer's text below would only
  // repeat the same fault many times over.
  ASSERT_EQ(built.status, 0) << built.err;
  RunOptions lint;
  lint.program = TREVANO_LINT_BINARY;
  RunResult linted = run_program(folder, {}, lint);
  EXPECT_EQ(linted.status, 0);
  EXPECT_EQ(linted.out, "");

  std::string shown;
  RunOptions view;
  view.program = TREVANO_VIEW_BINARY;
  // The status of these runs is not checked. A page that fails to show is noticed only through a
  // text missing from `shown`.
  for (int page = 1; page <= 8; ++page)
    shown += run_program(folder, {"BOOK", std::to_string(page)}, view).out;
  // Each text may stand on any page and in any order. A tab parts the amount from the ingredient,
  // so "\ta pinch of salt" is an ingredient without an amount. Texts such as {TAB}, {END} and
  // \IT{x} come from the inputs and must appear as plain characters, not act as markup in the
  // book.
  for (const char* text :
       {"1 1/2 cup\tFlour", "1/2 cup\tButter, cold cut in small pieces", "1 tsp\tCinnamon",
        "2 tbsp\tSugar", "4 large\tApples, peeled", "TOPPING", "Stir in the sugar.",
        "Bake at 180 C for 40 minutes. {TAB} \\IT{not markup}", "1 l\tStock", "Heat and serve.",
        "3 large\tleeks, sliced", "STOCK", "Blend until smooth.", "Good the next day",
        "Source: A. Cook", "1 1/2 cups\tflour, sifted", "1/4 cup\tsugar", "\ta pinch of salt",
        ".5 cup\tcream", "1. Melt the sugar until golden.", "3. Bake 45 minutes.",
        "Caramel", "Calories: 320 kcal", "Fat: 12 g", "Source: Jeanne, https://example.org/tarte",
        "500 g\tdried peas", "Simmer 2-3 hours - stir now and then.", "\tWater {END}",
        "2. Stir in the honey.\\IT{x}", "Total time: 2 h", "Cooking: 1 h 15 min"})
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\nin\n" << shown;
}

TEST(ImportAgain, LeavesTheFolderAsTheFirstRunLeftIt) {
  SKIP_ON_WINDOWS_BUILD("trevano-import is built for Linux only");
  TempDir work;
  fs::copy(kCases / "import-mealmaster/in/RECIPES.MMF", work.path());
  ASSERT_EQ(import(work.path(), {"RECIPES.MMF"}).status, 0);
  const FolderSnapshot first = snapshot(work.path());
  RunResult again = import(work.path(), {"RECIPES.MMF"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("(already there)"), std::string::npos);
  // The snapshot compares names as well as contents, so a second copy of a recipe under a new name
  // would fail here too, not just a changed file.
  EXPECT_EQ(snapshot(work.path()), first);
}

TEST(ImportRefuses, DeepJsonAndTooLargeAPage) {
  SKIP_ON_WINDOWS_BUILD("trevano-import is built for Linux only");
  TempDir work;
  // The brackets balance, so only the depth is at fault. At 100000 levels, a reader that called
  // itself once per level could exhaust its stack; the run must end with an ordinary status and
  // message.
  write_file(work.file("DEEP.JSON"), std::string(100000, '[') + std::string(100000, ']'));
  // Well-formed JSON, one megabyte over the limit of 16, so that its size alone is the reason to
  // refuse it.
  std::string large = "{\"name\":\"" + std::string(17 * 1024 * 1024, 'x') + "\"}";
  write_file(work.file("LARGE.JSON"), large);
  RunResult deep = import(work.path(), {"DEEP.JSON"});
  EXPECT_EQ(deep.status, 1);
  // Both lines are expected: leaving out the deep parts does not end the reading, which then finds
  // no recipe in what remains.
  EXPECT_EQ(deep.err,
            "DEEP.JSON: error: parts of the JSON nested deeper than 64 levels are left out\n"
            "DEEP.JSON: error: holds no schema.org Recipe\n");
  RunResult too_large = import(work.path(), {"LARGE.JSON"});
  EXPECT_EQ(too_large.status, 1);
  EXPECT_EQ(too_large.err, "LARGE.JSON: error: larger than 16 MB, the most a web page or JSON file may hold\n");
}

// The folder is made with its parents; one that takes no files is said
// once, before any input is read (root, who writes anywhere, skips that).
TEST(ImportFolder, MadeWithParentsOrRefusedOnce) {
  SKIP_ON_WINDOWS_BUILD("trevano-import is built for Linux only");
  TempDir work;
  fs::copy(kCases / "import-mealmaster/in/RECIPES.MMF", work.path());
  // Here the option and its value are one argument, joined by "="; the run on the locked folder
  // below gives them as two, so both spellings are covered.
  RunResult made = import(work.path(), {"--into=a/b/c", "RECIPES.MMF"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(fs::exists(work.file("a/b/c/APPLECRU.REC")));
  fs::create_directory(work.file("locked"));
  fs::permissions(work.file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  // The input is given twice so that a refusal repeated for each input would show up as extra
  // lines in the exact comparison of standard error.
  RunResult locked = import(work.path(), {"--into", "locked", "RECIPES.MMF", "RECIPES.MMF"});
  // The rights are given back before the skip or a check can leave the test, so the folder stays
  // read-only on no path.
  fs::permissions(work.file("locked"), fs::perms::owner_all);
  if (locked.status == 0) GTEST_SKIP() << "this user writes in a read-only folder";
  EXPECT_EQ(locked.status, 1);
  EXPECT_EQ(locked.out, "");
  EXPECT_EQ(locked.err, "trevano-import: locked: cannot write there: Permission denied\n");
}

// A file far larger than any recipe in the folder, named like the recipe
// or not, is never read: the import runs in a little memory.
TEST(ImportFolder, LargeFilesThereCostNoMemory) {
  SKIP_ON_WINDOWS_BUILD("trevano-import is built for Linux only");
  if (!address_space_limit_works()) GTEST_SKIP() << "no address space limit with this build";
  TempDir work;
  fs::copy(kCases / "import-mealmaster/in/RECIPES.MMF", work.path());
  for (const char* name : {"HUGE.REC", "APPLECRU.REC"}) {
    write_file(work.file(name), "");
    // The braces make the 3 a 64-bit value before the shift: 3 << 30 is 3221225472, more than a
    // 32-bit int holds.
    fs::resize_file(work.file(name), std::uintmax_t{3} << 30);  // sparse
  }
  RunOptions options;
  options.program = TREVANO_IMPORT_BINARY;
  // 512 MiB, a sixth of either large file, so a run that loaded one whole could not succeed.
  options.memory_limit = 512L << 20;
  RunResult imported = run_program(work.path(), {"RECIPES.MMF"}, options);
  EXPECT_EQ(imported.status, 0) << imported.err;
  // APPLECRU.REC is taken by the large file, so the recipe must go to another name, which stays
  // within eight characters by giving up its last letter for a 2.
  EXPECT_NE(imported.out.find("-> APPLECR2.REC"), std::string::npos) << imported.out;
}

// An interrupt leaves the recipe files written so far, each whole, and
// no temporary file.
TEST(ImportInterrupted, LeavesWholeFilesAndNoTemporaryOne) {
  SKIP_ON_WINDOWS_BUILD("trevano-import is built for Linux only");
  TempDir work;
  std::string recipes;
  // The number in each title gives every recipe a file of its own, and 5000 of them keep the
  // importer busy long enough to be interrupted midway.
  for (int n = 0; n < 5000; ++n)
    recipes += "MMMMM----- Recipe via Meal-Master\n      Title: Dish " + std::to_string(n) +
               "\n Categories: Soups\n      Yield: 4 servings\n\n      1 c  Water\n\n  Heat.\nMMMMM\n";
  write_file(work.file("MANY.MMF"), recipes);
  // A full run of the same input is the reference for which names and bytes the interrupted run
  // may leave.
  ASSERT_EQ(import(work.path(), {"--into", "WHOLE", "MANY.MMF"}).status, 0);
  const FolderSnapshot whole = snapshot(work.file("WHOLE"));

  RunOptions options;
  options.program = TREVANO_IMPORT_BINARY;
  ToolProcess tool(work.path(), {"--into", "CUT", "MANY.MMF"}, options);
  // Waiting for this file makes sure that writing has begun before the signal is sent.
  ASSERT_TRUE(wait_for_entry(work.file("CUT/DISH100.REC")));
  kill(tool.pid(), SIGINT);
  RunResult interrupted = tool.finish();
  // The process must die of the signal itself, not exit with a status, so that its caller can tell
  // it was interrupted.
  EXPECT_EQ(interrupted.signal, SIGINT);
  // The summary of what was written before the interrupt comes last.
  const std::size_t last_line = interrupted.out.rfind('\n', interrupted.out.size() - 2);
  // The search starts at the newline before the last line; size() - 2 above steps over the one
  // that ends the output. In "a\nb\n", of size 4, it starts looking at index 2 and finds the
  // newline at 1.
  EXPECT_NE(interrupted.out.find(" written, 0 already there, 0 not imported, from 1 file (interrupted)\n",
                                 last_line),
            std::string::npos)
      << interrupted.out.substr(last_line == std::string::npos ? 0 : last_line);
  const FolderSnapshot cut = snapshot(work.file("CUT"));
  // If every file had been written, the interrupt came too late and the comparison below would
  // prove nothing.
  ASSERT_LT(cut.size(), whole.size());
  for (const auto& [name, bytes] : cut) {
    // A leftover temporary file would be caught here, as the full run has no file of that name.
    ASSERT_TRUE(whole.count(name)) << name;
    EXPECT_EQ(bytes, whole.at(name)) << name;
  }
}

// Each write and close of a recipe file fails in turn, and then each link
// that names one: the run ends with status 1, each recipe is whole or
// absent, and the line of an absent one on standard error names its input
// and its file, and says why.
class ImportFaults : public testing::TestWithParam<FaultKind> {};

TEST_P(ImportFaults, EachRecipeIsWholeOrAbsentAndNamed) {
  SKIP_ON_WINDOWS_BUILD("fault injection preloads a library, which Windows does not do");
  const fs::path input = kCases / "import-mealmaster/in/RECIPES.MMF";
  const FolderSnapshot whole = snapshot((kCases / "import-mealmaster/expected/files").string());
  // Each recipe file with the input and line its error message must start with.
  const std::map<std::string, std::string> origins = {{"APPLECRU.REC", "RECIPES.MMF:3"},
                                                      {"QUICKSOU.REC", "RECIPES.MMF:22"}};
  const std::string reason = std::strerror(GetParam().error);
  TempDir work;
  fs::copy(input, work.path());
  // Removes both recipes, present or not, so that the next run has them to write again. Left in
  // place, they would count as already there and their calls would not be made.
  auto take_back = [&] {
    for (const auto& [name, origin] : origins) fs::remove(work.file(name));
  };
  const int faults = for_each_fault_point(
      GetParam().kind, GetParam().error,
      [&](RunOptions options) {
        options.program = TREVANO_IMPORT_BINARY;
        return run_program(work.path(), {"RECIPES.MMF"}, options);
      },
      [&](const RunResult& result, int n) {
        SCOPED_TRACE("call " + std::to_string(n) + " failing");
        EXPECT_EQ(result.status, 1);
        const FolderSnapshot after = snapshot(work.path());
        for (const auto& [name, origin] : origins) {
          // Status 1 alone does not say which recipe was lost, so each is judged by itself:
          // present means whole, absent means reported.
          if (after.contains(name))
            EXPECT_EQ(after.at(name), whole.at(name)) << name;
          else
            EXPECT_NE(result.err.find(origin + ": error: " + name + ": cannot write: " + reason),
                      std::string::npos)
                << result.err;
        }
        take_back();
        // The one entry left is RECIPES.MMF.
        EXPECT_EQ(snapshot(work.path()).size(), 1u);  // no temporary file
      },
      [&](const RunResult& result) {
        // This run had fewer such calls than the number asked to fail, so nothing failed and both
        // recipes must be there; at() throws if one is not.
        EXPECT_EQ(result.status, 0) << result.err;
        const FolderSnapshot after = snapshot(work.path());
        for (const auto& [name, origin] : origins) EXPECT_EQ(after.at(name), whole.at(name));
      });
  // Two recipes are written, each needing at least one call of either kind. Fewer faults would
  // mean the injection did not reach them.
  EXPECT_GE(faults, 2);
}

// The two kinds use different errors, so the reason in the message must follow the error that
// really occurred.
INSTANTIATE_TEST_SUITE_P(Calls, ImportFaults,
                         testing::Values(FaultKind{"WriteOrClose", "TREVANO_FAULT_AT", ENOSPC},
                                         FaultKind{"Link", "TREVANO_LINK_FAULT_AT", EIO}),
                         CaseName());

#endif

}  // namespace
