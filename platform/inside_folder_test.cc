#include "platform/inside_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A folder "shown" with A.REC and sub/B.REC, and OUTSIDE.REC beside it.
struct Layout {
  TempDir root;
  Layout() {
    fs::create_directories(root.file("shown/sub"));
    write_file(root.file("shown/A.REC"), "inside\n");
    write_file(root.file("shown/sub/B.REC"), "further in\n");
    write_file(root.file("OUTSIDE.REC"), "outside\n");
  }
  std::string shown() const { return root.file("shown"); }
};

// Links are not made everywhere (Windows asks for a privilege).
bool made_link(const std::string& target, const std::string& link) {
  std::error_code failed;
  fs::create_symlink(target, link, failed);
  return !failed;
}

bool opened_inside(const std::string& name) {
  Result<UniqueFd> file = open_for_reading(name);
  return file && lies_inside_working_folder(*file, name);
}

TEST(InsideFolder, FilesOfTheFolderAndItsSubfoldersAreInside) {
  Layout layout;
  ScopedChdir in(layout.shown());
  EXPECT_TRUE(opened_inside("A.REC"));
  EXPECT_TRUE(opened_inside("sub/B.REC"));
}

TEST(InsideFolder, ALinkIsWhereItLeads) {
  Layout layout;
  ScopedChdir in(layout.shown());
  if (!made_link("A.REC", "NEAR.REC") || !made_link("../OUTSIDE.REC", "FAR.REC"))
    GTEST_SKIP() << "symbolic links cannot be made here";
  EXPECT_TRUE(opened_inside("NEAR.REC"));
  EXPECT_FALSE(opened_inside("FAR.REC"));
}

// The file open is what is judged: a link turned elsewhere after the
// opening passes neither the file it led to nor the one it leads to now.
TEST(InsideFolder, ALinkTurnedAfterTheOpeningIsRefused) {
  Layout layout;
  ScopedChdir in(layout.shown());
  if (!made_link("../OUTSIDE.REC", "TURNED.REC")) GTEST_SKIP() << "symbolic links cannot be made here";
  Result<UniqueFd> file = open_for_reading("TURNED.REC");
  ASSERT_TRUE(file);
  fs::remove("TURNED.REC");
  ASSERT_TRUE(made_link("A.REC", "TURNED.REC"));
  EXPECT_FALSE(lies_inside_working_folder(*file, "TURNED.REC"));
}

}  // namespace
