/*
 * Checks the name rule on plain strings, then the search on real folder entries; the search tests
 * start with a TempWorkDir because find_recipe_files() takes no path and lists the current folder.
 */
#include "platform/recipe_search.h"

#include <gtest/gtest.h>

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
  // The literal is split after \xe9 because the hex escape would otherwise take in the c of clair.
  for (const char* name : {"pie.rec", "PIE.REC", "Pie.Rec", "\xe9" "clair.REC", "B.REC",
                           ".HIDDEN.REC", "NOTES.TXT"})
    write_file(name, "x");
  ASSERT_EQ(mkdir("FOLDER.REC", 0777), 0);
  ASSERT_EQ(symlink("B.REC", "LINKED.REC"), 0);
  ASSERT_EQ(symlink("nowhere", "DANGLING.REC"), 0);
  // Judged by its target, a folder, so left out; LINKED.REC leads to a file and is listed under
  // its own name.
  ASSERT_EQ(symlink("FOLDER.REC", "TOFOLDER.REC"), 0);
  ASSERT_EQ(mkfifo("PIPE.REC", 0666), 0);

  EXPECT_EQ(find_recipe_files(),
            (std::vector<std::string>{"B.REC", "LINKED.REC", "PIE.REC", "Pie.Rec",
                                      "pie.rec", "\xe9" "clair.REC"}));
}

TEST(RecipeSearch, EmptyFolderFindsNothing) {
  TempWorkDir work;
  EXPECT_TRUE(find_recipe_files().empty());
}

}  // namespace
