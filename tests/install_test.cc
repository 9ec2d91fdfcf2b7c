// Installing like any Unix tool: the manual pages render cleanly, `cmake
// --install` gives working programs, and the Debian package holds them.
#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <filesystem>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::vector<const char*> kManPages = {"trevano.1", "trevano-view.1", "trevano-lint.1",
#ifdef TREVANO_IMPORT_BINARY
                                            "trevano-import.1",
#endif
};

bool have(const char* command) {
  return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command other than trevano in `folder`.
RunResult run_command(const std::string& folder, const std::string& program,
                      const std::vector<std::string>& args) {
  RunOptions options;
  options.program = program;
  return run_program(folder, args, options);
}

TEST(ManPages, RenderWithoutWarnings) {
  if (!have("groff")) GTEST_SKIP() << "groff is not installed";
  for (const char* page : kManPages) {
    RunResult result = run_command(
        ".", "groff", {"-ww", "-z", "-man", TREVANO_SOURCE_DIR "/man/" + std::string(page)});
    EXPECT_EQ(result.status, 0) << page;
    EXPECT_EQ(result.err, "") << page;
  }
}

TEST(Install, InstalledProgramsBuildAndCheckTheExampleBook) {
  SKIP_ON_WINDOWS_BUILD("it installs the Linux build");
  TempDir prefix;
  RunResult install =
      run_command(".", TREVANO_CMAKE, {"--install", TREVANO_BUILD_DIR, "--prefix", prefix.path()});
  ASSERT_EQ(install.status, 0) << install.err;
  for (const char* page : kManPages)
    EXPECT_TRUE(fs::exists(prefix.file("share/man/man1/") + page + ".gz")) << page;
  for (const char* doc : {"copyright", "changelog.gz"})
    EXPECT_TRUE(fs::exists(prefix.file("share/doc/trevano/") + doc)) << doc;
  // Stripped, as a packaged program is: no symbol table is left.
  for (const char* program : {"bin/trevano", "bin/trevano-view", "bin/trevano-lint"})
    EXPECT_EQ(read_file(prefix.file(program)).find(".symtab"), std::string::npos) << program;

  TempDir work;
  for (const auto& entry : fs::directory_iterator(TREVANO_SOURCE_DIR "/examples"))
    if (entry.path().extension() == ".REC") fs::copy(entry.path(), work.path());
  RunOptions options;
  options.program = prefix.file("bin/trevano");
  options.stdin_bytes = "Installed\n";
  RunResult built = run_program(work.path(), {"KITCHEN"}, options);
  ASSERT_EQ(built.status, 0) << built.err;

  RunResult checked = run_command(work.path(), prefix.file("bin/trevano-view"), {"--check", "KITCHEN"});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(checked.out, "ok: 4 pages\n");

  RunResult linted = run_command(work.path(), prefix.file("bin/trevano-lint"), {});
  EXPECT_EQ(linted.status, 0) << linted.out << linted.err;
}

// Makes the Debian package in `out` and returns its path.
std::string make_debian_package(const TempDir& out) {
  RunResult packed = run_command(
      ".", TREVANO_CPACK, {"-G", "DEB", "-B", out.path(), "--config", TREVANO_BUILD_DIR "/CPackConfig.cmake"});
  EXPECT_EQ(packed.status, 0) << packed.out << packed.err;
  for (const auto& entry : fs::directory_iterator(out.path()))
    if (entry.path().extension() == ".deb") return entry.path().string();
  return "";
}

TEST(DebianPackage, HoldsBothProgramsAndTheirManualPages) {
  if (!have("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
  TempDir out;
  std::string package = make_debian_package(out);
  ASSERT_NE(package, "") << "no package made";
  RunResult listing = run_command(".", "dpkg-deb", {"-c", package});
  ASSERT_EQ(listing.status, 0) << listing.err;
  for (const char* path :
       {"./usr/bin/trevano\n", "./usr/bin/trevano-view\n", "./usr/bin/trevano-lint\n",
        "./usr/share/man/man1/trevano.1.gz\n", "./usr/share/man/man1/trevano-lint.1.gz\n",
        "./usr/share/man/man1/trevano-view.1.gz\n", "./usr/share/doc/trevano/copyright\n",
        "./usr/share/doc/trevano/changelog.gz\n",
#ifdef TREVANO_IMPORT_BINARY
        "./usr/bin/trevano-import\n", "./usr/share/man/man1/trevano-import.1.gz\n",
#endif
       })
    EXPECT_NE(listing.out.find(path), std::string::npos) << path << " in\n" << listing.out;
}

// Debian's own checker finds no error in the package (warnings and notes
// are not held against it).
TEST(DebianPackage, PassesLintian) {
  if (!have("dpkg-deb") || !have("lintian"))
    GTEST_SKIP() << "lintian is not installed (Debian package lintian)";
  TempDir out;
  std::string package = make_debian_package(out);
  ASSERT_NE(package, "") << "no package made";
  RunResult checked = run_command(".", "lintian", {"--fail-on", "error", package});
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
}

}  // namespace
