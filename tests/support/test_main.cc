// The main of every test program: GoogleTest's, plus a listener that keeps
// the reason of each skipped test in a file of its own under
// TREVANO_SKIPPED_DIR, so that the check target can print why a test did
// not run (ctest shows only that it did not).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class SkipReasons : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo& info) override {
    std::filesystem::path file = std::filesystem::path(TREVANO_SKIPPED_DIR) /
                                 (std::string(info.test_suite_name()) + "." + info.name());
    if (!info.result()->Skipped()) {
      std::filesystem::remove(file);
      return;
    }
    std::string reason;
    for (int i = 0; i < info.result()->total_part_count(); ++i)
      if (info.result()->GetTestPartResult(i).skipped())
        reason = info.result()->GetTestPartResult(i).message();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << info.test_suite_name() << "." << info.name() << ": " << reason << "\n";
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new SkipReasons);
  return RUN_ALL_TESTS();
}
