// Installing like any Unix tool: the manual pages render cleanly, `cmake
// --install` gives working programs, and the Debian package holds them.
#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "bookfiles/data_format.h"
#include "translate/recipe_rules.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::vector<const char*> kManPages = {"trevano.1", "trevano-view.1", "trevano-lint.1",
#ifdef TREVANO_IMPORT_BINARY
                                            "trevano-import.1",
#endif
#ifdef TREVANO_SERVE_BINARY
                                            "trevano-serve.1",
#endif
};

// The programs with shell completions: those that read a table of options.
const std::vector<std::string> kCompleted = {"trevano-view", "trevano-lint",
#ifdef TREVANO_IMPORT_BINARY
                                             "trevano-import",
#endif
};

// Where bash-completion and zsh look for a program's completion.
std::vector<std::string> completion_paths(const std::string& program) {
  return {"share/bash-completion/completions/" + program, "share/zsh/vendor-completions/_" + program};
}

bool have(const char* command) {
  return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text of every `constexpr std::string_view kName = "...";` in a
// header, adjacent literals joined.
std::vector<std::string> messages_in(const std::string& header) {
  std::vector<std::string> messages;
  const std::string text = file_text(header);
  const std::regex declaration(R"re(constexpr std::string_view k\w+ =((\s*"([^"\\]|\\.)*")+);)re");
  const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
    std::string message;
    const std::string literals = (*it)[1];
    for (std::sregex_iterator l(literals.begin(), literals.end(), literal); l != end; ++l)
      message += std::regex_replace((*l)[1].str(), std::regex(R"(\\(.))"), "$1");
    messages.push_back(message);
  }
  return messages;
}

// The words of a manual page as a reader sees them: groff's escapes for a
// backslash and a minus undone.
std::string man_text(const std::string& page) {
  std::string text = file_text(TREVANO_SOURCE_DIR "/man/" + page);
  text = std::regex_replace(text, std::regex(R"(\\e)"), "\\");
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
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

// Every message a recipe can be given is explained in trevano-lint(1).
TEST(ManPages, LintPageExplainsEveryRecipeMessage) {
  const std::string page = man_text("trevano-lint.1");
  std::vector<std::string> messages = messages_in(TREVANO_SOURCE_DIR "/translate/recipe_faults.h");
  ASSERT_FALSE(messages.empty());
  messages.emplace_back(kPageTooLarge);
  for (const std::string& message : messages) EXPECT_NE(page.find(message), std::string::npos) << message;
}

// Every rule a finding is named by is listed in RULES of trevano-lint(1),
// the table of rules in code and the manual page agreeing.
TEST(ManPages, LintPageListsEveryRule) {
  const std::string page = man_text("trevano-lint.1");
  const std::size_t rules = page.find(".SH RULES\n");
  ASSERT_NE(rules, std::string::npos);
  const std::string section = page.substr(rules, page.find(".SH ", rules + 1) - rules);
  for (const RecipeRule& rule : kRecipeRules)
    EXPECT_NE(section.find(".TP\n.B " + std::string(rule.name) + "\n"), std::string::npos)
        << rule.name;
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
  for (const std::string& program : kCompleted)
    for (const std::string& path : completion_paths(program))
      EXPECT_TRUE(fs::exists(prefix.file(path))) << path;
  // Stripped, as a packaged program is: no symbol table is left.
  for (const char* program : {"bin/trevano", "bin/trevano-view", "bin/trevano-lint",
#ifdef TREVANO_SERVE_BINARY
                              "bin/trevano-serve",
#endif
       })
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
#ifdef TREVANO_SERVE_BINARY
  // The server finds its shared HTTP library where it is installed.
  RunResult served = run_command(work.path(), prefix.file("bin/trevano-serve"), {"--version"});
  EXPECT_EQ(served.status, 0) << served.out << served.err;
#endif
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
#ifdef TREVANO_SERVE_BINARY
        "./usr/bin/trevano-serve\n", "./usr/share/man/man1/trevano-serve.1.gz\n",
#endif
       })
    EXPECT_NE(listing.out.find(path), std::string::npos) << path << " in\n" << listing.out;
  for (const std::string& program : kCompleted)
    for (const std::string& path : completion_paths(program))
      EXPECT_NE(listing.out.find("./usr/" + path + "\n"), std::string::npos) << path;
  // The libraries the importer and the server link are shared libraries
  // of their own packages.
  [[maybe_unused]] RunResult depends = run_command(".", "dpkg-deb", {"--field", package, "Depends"});
#ifdef TREVANO_IMPORT_BINARY
  for (const char* library : {"libxml2", "libsimdjson14"})
    EXPECT_NE(depends.out.find(library), std::string::npos) << depends.out;
#endif
#ifdef TREVANO_SERVE_BINARY
  EXPECT_NE(depends.out.find("libcpp-httplib0.11"), std::string::npos) << depends.out;
#endif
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
