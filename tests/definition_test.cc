// End-to-end runs about the definition file: what standard input gives as
// the cookbook name, and a definition file that cannot be made.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/case_name.h"
#include "tests/support/recipes.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test builds a one-recipe book in a fresh temporary folder, then compares exit status,
// console text and files byte for byte. Accepted names come from a table run through one
// parameterized test. The two failure tests take a snapshot before the run and require an equal
// one after it, so a leftover book file fails them.
const std::string kProgress =
    "Cookbook creation utility v1.00. trevano 1.0.\r\n"
    "Creating .DAT file\r\nAdding A.REC\r\nCreating .DEF file\r\n"
    "Enter a name for the cookbook: ";

struct Case {
  const char* name;
  std::string input;
  std::string cookbook_name;
  // GoogleTest finds this by argument-dependent lookup and prints the short name instead of the
  // raw input bytes.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class CookbookName : public testing::TestWithParam<Case> {};

TEST_P(CookbookName, IsWrittenAsTyped) {
  TempDir dir;
  write_file(dir.file("A.REC"), recipe("ALPHA"));
  RunOptions options;
  options.stdin_bytes = GetParam().input;
  RunResult result = run_program(dir.path(), {"BOOK"}, options);
  EXPECT_EQ(result.status, 0) << result.err;
  // The prompt has no line break and piped input is not echoed, so "Done." follows it directly.
  EXPECT_EQ(result.out, kProgress + "Done.\r\n");
  EXPECT_EQ(read_file(dir.file("BOOK.DEF")),
            "name: " + GetParam().cookbook_name + "\r\ncompressed: 0\r\n");
}

// Carriage returns go wherever they stand, so "a\rb\r\r\n" gives "ab", while blanks stay. An empty
// line and immediate end of input both succeed with an empty name.
INSTANTIATE_TEST_SUITE_P(
    StandardInputs, CookbookName,
    testing::Values(Case{"Typed", "Family Favourites\n", "Family Favourites"},
                    Case{"JustEnter", "\n", ""},
                    Case{"EndOfInputAtOnce", "", ""},
                    Case{"CarriageReturnBeforeLineFeed", "Name\r\n", "Name"},
                    Case{"NoLineFeed", "Name", "Name"},
                    Case{"CarriageReturnsDroppedAnywhere", "a\rb\r\r\n", "ab"},
                    Case{"CtrlZEndsTheInput", "Fam\x1a" "ily\n", "Fam"},
                    Case{"OnlyTheFirstLine", "First\nSecond\n", "First"},
                    Case{"PercentSignsAsTyped", "50% %s\n", "50% %s"},
                    Case{"BlanksKept", "  spaced  \n", "  spaced  "},
                    Case{"LongestName", std::string(127, 'n') + "\n", std::string(127, 'n')}),
    CaseName());

TEST(CookbookNameErrors, LongerThan127CharactersLeavesNothing) {
  TempDir dir;
  write_file(dir.file("A.REC"), recipe("ALPHA"));
  FolderSnapshot before = snapshot(dir.path());
  RunOptions options;
  // One character past the longest name accepted above; the line feed is not counted.
  options.stdin_bytes = std::string(128, 'n') + "\n";
  RunResult result = run_program(dir.path(), {"BOOK"}, options);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.out, kProgress);
  EXPECT_EQ(result.err, "ERROR: cookbook name is longer than 127 characters\r\n");
  // The data file was already announced by then, so this also covers its removal.
  EXPECT_EQ(snapshot(dir.path()), before);
}

TEST(DefinitionFileErrors, UncreatableFileFailsWithoutAPrompt) {
  TempDir dir;
  write_file(dir.file("A.REC"), recipe("ALPHA"));
  // A directory holding the name blocks creation whatever the user's permissions, and the snapshot
  // below includes it, so it must survive.
  ASSERT_EQ(mkdir(dir.file("BOOK.DEF").c_str(), 0777), 0);
  FolderSnapshot before = snapshot(dir.path());
  RunResult result = run_program(dir.path(), {"BOOK"});
  EXPECT_EQ(result.status, 255);
  // Spelled out because kProgress ends with the prompt, which must not appear here.
  EXPECT_EQ(result.out,
            "Cookbook creation utility v1.00. trevano 1.0.\r\n"
            "Creating .DAT file\r\nAdding A.REC\r\nCreating .DEF file\r\n");
  EXPECT_EQ(result.err, "ERROR: cannot create .DEF file\r\n");
  EXPECT_EQ(snapshot(dir.path()), before);
}

}  // namespace
