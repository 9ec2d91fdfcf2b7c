// The HTML export opens in a real browser: headless Chromium loads it and
// the page it builds holds the table of contents and the styled text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Flags for a headless run on a machine with no network and no display.
const std::vector<std::string> kHeadless = {
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"};

TEST(BrowserView, ChromiumShowsContentsAndStyledText) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  TempDir work;
  fs::copy(fs::path(TREVANO_CASES_DIR) / "complete-book" / "expected" / "files", work.path());
  RunOptions view;
  view.program = TREVANO_VIEW_BINARY;
  RunResult html = run_program(work.path(), {"--html", "BOOK"}, view);
  ASSERT_EQ(html.status, 0) << html.err;
  write_file(work.file("book.html"), html.out);

  TempDir profile;
  RunOptions browser;
  browser.program = "chromium";
  std::vector<std::string> args = kHeadless;
  args.push_back("--user-data-dir=" + profile.path());
  args.push_back("--dump-dom");
  args.push_back("file://" + work.file("book.html"));
  RunResult dom = run_program(work.path(), args, browser);
  ASSERT_EQ(dom.status, 0) << dom.err;

  for (const char* expected :
       {"<h1>Family Favourites</h1>", "<a href=\"#page-1\">SODA-BREAD</a>",
        "<a href=\"#page-2\">PLUM-TART</a>", "<a href=\"#page-3\">LEEK-SOUP</a>",
        "<section id=\"page-2\">", "<b>Ingredients</b>", "<u>cut side up</u>",
        "<u>puff pastry</u>"})
    EXPECT_NE(dom.out.find(expected), std::string::npos) << expected;
}

}  // namespace
