#include "bookfiles/new_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "platform/files.h"
#include "tests/support/case_name.h"
#include "tests/support/occupants.h"
#include "tests/support/temp_dir.h"

namespace {

using Entries = std::map<std::string, std::string>;

// Each entry of the folder with what a file of it holds.
Entries entries_of(const std::string& folder) {
  Entries entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    entries[name] = entry.is_regular_file() ? read_file(entry.path().string()) : "(not a file)";
  }
  return entries;
}

// The two ways to write a new file: one at a time, and into a folder held
// for many.
struct NewFileWay {
  const char* name;
  Result<Done> (*write)(const std::string& folder, const std::string& name, std::string_view bytes);
  friend void PrintTo(const NewFileWay& way, std::ostream* os) { *os << way.name; }
};

const NewFileWay kNewFileWays[] = {
    {"OneFile", write_new_file},
    {"HeldFolder",
     [](const std::string& folder, const std::string& name, std::string_view bytes) {
       return NewFileFolder(folder).write(name, bytes);
     }},
};

class NewFileWays : public testing::TestWithParam<NewFileWay> {};

TEST_P(NewFileWays, IsWrittenWholeUnderItsNameAndNothingElse) {
  TempDir dir;
  ASSERT_TRUE(GetParam().write(dir.path(), "A.REC", "first\r\n"));
  ASSERT_TRUE(GetParam().write(dir.path(), "EMPTY.REC", ""));
  EXPECT_EQ(entries_of(dir.path()), (Entries{{"A.REC", "first\r\n"},
                                                  {"EMPTY.REC", ""}}));
}

// A name the system refuses fails at the link (or the move), after the
// bytes are written: nothing is left of them.
TEST_P(NewFileWays, AFailedLinkLeavesNoFile) {
  TempDir dir;
  EXPECT_FALSE(GetParam().write(dir.path(), std::string(300, 'N'), "bytes"));
  EXPECT_TRUE(entries_of(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, NewFileWays, testing::ValuesIn(kNewFileWays), CaseName());

class NewFileOccupied : public testing::TestWithParam<std::tuple<NewFileWay, Occupant>> {};

TEST_P(NewFileOccupied, NeverTakesTheNameOfAnotherEntry) {
  const auto& [way, occupant] = GetParam();
  TempDir dir;
  occupant.make(dir.file("A.REC"));
  const Entries before = entries_of(dir.path());
  Result<Done> written = way.write(dir.path(), "A.REC", "mine");
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.reason().empty());
  EXPECT_EQ(entries_of(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NewFileOccupied,
    testing::Combine(testing::ValuesIn(kNewFileWays), testing::ValuesIn(kOccupants)),
    [](const testing::TestParamInfo<std::tuple<NewFileWay, Occupant>>& case_info) {
      return std::string(std::get<0>(case_info.param).name) + "_" +
             std::get<1>(case_info.param).name;
    });

// Many files into one held folder, each under its own name.
TEST(NewFileFolder, WritesEachFileOfMany) {
  TempDir dir;
  NewFileFolder folder(dir.path());
  Entries expected;
  for (int n = 0; n < 50; ++n) {
    const std::string name = "R" + std::to_string(n) + ".REC";
    ASSERT_TRUE(folder.write(name, name + " bytes"));
    expected[name] = name + " bytes";
  }
  EXPECT_EQ(entries_of(dir.path()), expected);
}

TEST(NewFile, ReplacesInOneStepAndLeavesNoTemporaryFile) {
  TempDir dir;
  write_file(dir.file("A.REC"), "old");
  ASSERT_TRUE(replace_with_new_file(dir.path(), "A.REC", "new"));
  EXPECT_EQ(entries_of(dir.path()), (Entries{{"A.REC", "new"}}));
}

// Another entry of the temporary name is neither written nor removed.
TEST(NewFile, TemporaryNameSkipsAnEntryThere) {
  TempDir dir;
  write_file(dir.file(".trevano-new-1.tmp"), "theirs");
  write_file(dir.file("A.REC"), "old");
  ASSERT_TRUE(replace_with_new_file(dir.path(), "A.REC", "new"));
  EXPECT_EQ(entries_of(dir.path()), (Entries{{".trevano-new-1.tmp", "theirs"},
                                                  {"A.REC", "new"}}));
}

// A name the system refuses fails at the move too: nothing is left of
// the bytes, and the file to be replaced is as it was.
TEST(NewFileFaults, AFailedMoveLeavesNoFile) {
  TempDir dir;
  EXPECT_FALSE(replace_with_new_file(dir.path(), std::string(300, 'N'), "bytes"));
  EXPECT_TRUE(entries_of(dir.path()).empty());
}

// A file size limit makes the write fail: no new file, and the file that
// was to be replaced is as it was.
TEST(NewFileFaults, AFailedWriteLeavesNoFile) {
#ifdef _WIN32
  GTEST_SKIP() << "a file size limit is POSIX's";
#else
  TempDir dir;
  write_file(dir.file("OLD.REC"), "old");
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 4;
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Result<Done> written = write_new_file(dir.path(), "NEW.REC", "more than four bytes");
  Result<Done> replaced = replace_with_new_file(dir.path(), "OLD.REC", "more than four bytes");
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_EQ(written.reason(), "File too large");
  EXPECT_EQ(replaced.reason(), "File too large");
  EXPECT_EQ(entries_of(dir.path()), (Entries{{"OLD.REC", "old"}}));
#endif
}

}  // namespace
