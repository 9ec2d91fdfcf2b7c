#include "bookfiles/new_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/failing_file_system.h"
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
  Result<Done> (*write)(const std::string& folder, const std::string& name, std::string_view bytes,
                        FileSystem& files);
  friend void PrintTo(const NewFileWay& way, std::ostream* os) { *os << way.name; }
};

const NewFileWay kNewFileWays[] = {
    {"OneFile", write_new_file},
    {"HeldFolder",
     [](const std::string& folder, const std::string& name, std::string_view bytes,
        FileSystem& files) { return NewFileFolder(folder, files).write(name, bytes); }},
};

class NewFileWays : public testing::TestWithParam<NewFileWay> {};

TEST_P(NewFileWays, IsWrittenWholeUnderItsNameAndNothingElse) {
  TempDir dir;
  ASSERT_TRUE(GetParam().write(dir.path(), "A.REC", "first\r\n", real_file_system()));
  ASSERT_TRUE(GetParam().write(dir.path(), "EMPTY.REC", "", real_file_system()));
  EXPECT_EQ(entries_of(dir.path()), (Entries{{"A.REC", "first\r\n"},
                                                  {"EMPTY.REC", ""}}));
}

INSTANTIATE_TEST_SUITE_P(Ways, NewFileWays, testing::ValuesIn(kNewFileWays), CaseName());

class NewFileOccupied : public testing::TestWithParam<std::tuple<NewFileWay, Occupant>> {};

TEST_P(NewFileOccupied, NeverTakesTheNameOfAnotherEntry) {
  const auto& [way, occupant] = GetParam();
  TempDir dir;
  occupant.make(dir.file("A.REC"));
  const Entries before = entries_of(dir.path());
  Result<Done> written = way.write(dir.path(), "A.REC", "mine", real_file_system());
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

// Every way to write a file, new or in the place of another.
struct FaultedWrite {
  const char* name;
  Result<Done> (*write)(const std::string& folder, FileSystem& files);
  friend void PrintTo(const FaultedWrite& way, std::ostream* os) { *os << way.name; }
};

constexpr std::string_view kNewBytes = "new bytes\r\n";

const FaultedWrite kFaultedWrites[] = {
    {"New", [](const std::string& folder, FileSystem& files) {
       return write_new_file(folder, "NEW.REC", kNewBytes, files);
     }},
    {"HeldFolder", [](const std::string& folder, FileSystem& files) {
       return NewFileFolder(folder, files).write("NEW.REC", kNewBytes);
     }},
    {"Replacing", [](const std::string& folder, FileSystem& files) {
       return replace_with_new_file(folder, "OLD.REC", kNewBytes, files);
     }},
};

// Each call of a write fails in turn (its creation, a write, the link or
// the move, the close), on a system with unnamed files and on one without,
// and with removes that work or that fail too. The file is whole under its
// name, or the write fails with the reason and leaves the folder as it
// was, but for a file it could not take back, which the reason names.
class NewFileFaults
    : public testing::TestWithParam<std::tuple<FaultedWrite, bool, bool>> {};

TEST_P(NewFileFaults, EveryFailedCallLeavesNoPartOfTheFile) {
  const auto& [way, unnamed_files, removes_work] = GetParam();
  for (std::uint64_t n = 1;; ++n) {
    SCOPED_TRACE("call " + std::to_string(n) + " failing");
    TempDir dir;
    write_file(dir.file("OLD.REC"), "old");
    const Entries before = entries_of(dir.path());
    FailingFileSystem files(real_file_system(), n, "injected");
    if (!unnamed_files) files.always_fail(FailingFileSystem::Call::kCreateUnnamedIn);
    if (!removes_work) files.always_fail(FailingFileSystem::Call::kRemoveFile);
    Result<Done> written = way.write(dir.path(), files);
    if (written) {
      // A clean run, or a fault the writer goes around (no unnamed file,
      // no folder held): the whole file.
      Entries whole = before;
      whole[way.name == std::string("Replacing") ? "OLD.REC" : "NEW.REC"] = kNewBytes;
      EXPECT_EQ(entries_of(dir.path()), whole);
    } else {
      EXPECT_TRUE(written.reason().starts_with("injected")) << written.reason();
      for (auto [name, bytes] : entries_of(dir.path())) {
        if (before.contains(name))
          EXPECT_EQ(bytes, before.at(name)) << name;
        else
          EXPECT_NE(written.reason().find(join_path(dir.path(), name) +
                                          " is left, not whole: injected"),
                    std::string::npos)
              << name << ": " << written.reason();
      }
    }
    if (!files.failed()) {
      EXPECT_TRUE(written) << written.reason();
      EXPECT_GE(n, 4u);  // at least a creation, a write, a naming and a close
      return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, NewFileFaults,
    testing::Combine(testing::ValuesIn(kFaultedWrites), testing::Bool(), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<FaultedWrite, bool, bool>>& case_info) {
      const auto& param = case_info.param;
      return std::string(std::get<0>(param).name) +
             (std::get<1>(param) ? "_Unnamed" : "_Temporary") +
             (std::get<2>(param) ? "" : "_RemovesFail");
    });

}  // namespace
