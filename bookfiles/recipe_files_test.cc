#include "bookfiles/recipe_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(RecipeSearch, NameEndsInRecInAnyCase) {
  for (const char* name : {"PIE.REC", "pie.rec", "Pie.Rec", "A.rEc", "x y.REC"})
    EXPECT_TRUE(has_recipe_name(name)) << name;
  for (const char* name : {".REC", ".PIE.REC", "REC", "PIE.RECX", "PIE.RE", "PIEREC.TXT", ""})
    EXPECT_FALSE(has_recipe_name(name)) << name;
}

TEST(RecipeSearch, FindsRegularFilesSortedByteByByte) {
  TempWorkDir work;
  // On a file system that folds case, the three spellings of pie are one.
  for (const char* name : {"pie.rec", "B.REC", "\xc3\xa9" "clair.REC", ".HIDDEN.REC",
                           "NOTES.TXT", "a.recipe", "Tart.Rec"})
    write_file(name, "x");
  std::filesystem::create_directory("FOLDER.REC");
  EXPECT_EQ(find_recipe_files(), (std::vector<std::string>{"B.REC", "Tart.Rec", "pie.rec",
                                                            "\xc3\xa9" "clair.REC"}));
}

#ifndef _WIN32
// Links are followed to what they lead to; only regular files count.
TEST(RecipeSearch, LinksAndFifos) {
  TempWorkDir work;
  write_file("B.REC", "x");
  std::filesystem::create_directory("FOLDER.REC");
  ASSERT_EQ(symlink("B.REC", "LINKED.REC"), 0);
  ASSERT_EQ(symlink("nowhere", "DANGLING.REC"), 0);
  ASSERT_EQ(symlink("FOLDER.REC", "TOFOLDER.REC"), 0);
  ASSERT_EQ(mkfifo("PIPE.REC", 0666), 0);
  EXPECT_EQ(find_recipe_files(), (std::vector<std::string>{"B.REC", "LINKED.REC"}));
}

// A folder named from outside it is searched as from inside: its links
// are followed from there.
TEST(RecipeSearch, AFolderNamedFromOutside) {
  TempWorkDir work;
  std::filesystem::create_directory("sub");
  write_file("sub/B.REC", "x");
  write_file("sub/NOTES.TXT", "x");
  ASSERT_EQ(symlink("B.REC", "sub/LINKED.REC"), 0);
  ASSERT_EQ(symlink("sub", "sub/TOFOLDER.REC"), 0);
  Result<std::vector<std::string>> found = recipe_files_in("sub");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (std::vector<std::string>{"B.REC", "LINKED.REC"}));
  EXPECT_FALSE(recipe_files_in("missing"));
}
#else
TEST(RecipeSearch, LinksAndFifos) {
  GTEST_SKIP() << "Windows has no FIFOs, and symbolic links need a privilege to make";
}
#endif

TEST(RecipeSearch, EmptyFolderFindsNothing) {
  TempWorkDir work;
  EXPECT_TRUE(find_recipe_files().empty());
}

}  // namespace
