/*
 * These tests make recipe and index pages and look for exact pieces of HTML in them. They check
 * that text from a recipe is escaped wherever it appears, that findings link to source lines, and
 * that a recipe read from a file gives the same page as one in memory. Most recipes are passed as
 * strings through a small helper; only the file test needs a folder on disk.
 */
#include "serve/recipe_page.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "serve/index_page.h"
#include "tests/support/temp_dir.h"

namespace {

// Counts the places `needle` stands in `text`.
std::size_t occurrences(const std::string& text, const std::string& needle) {
  // The search goes on one byte after each match, so overlapping matches count too: "aa" stands
  // twice in "aaa".
  std::size_t count = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + 1))
    ++count;
  return count;
}

// The empty folder titles mean that no finding about a shared title can come from other recipes.
std::string recipe_page_of(std::string_view name, std::string_view source) {
  return recipe_page(name, RecipeBytes(source), {});
}

// Markup stands in the type, the title, the short description, the body and inside an \IT span, so
// that each way onto the page is tried.
constexpr const char* kHostile =
    ".TYPE\nX<\n.TITLE\n<script>alert(1)</script>\n.SHORTDESC\n\"quoted\" & 'single'\x01\n"
    "<img src=x onerror=alert(2)>\n\\IT{<b>}\n";

// The recipe's name is markup as well, since it is shown in the page's title and heading.
TEST(RecipePage, EverythingFromTheRecipeIsText) {
  const std::string page = recipe_page_of("<i>.REC", kHostile);
  EXPECT_EQ(occurrences(page, "<script"), 1u);  // our own script's tag alone
  EXPECT_EQ(occurrences(page, "<img"), 0u);
  EXPECT_EQ(occurrences(page, "<i>"), 0u);
  EXPECT_EQ(occurrences(page, "\x01"), 0u);
  EXPECT_NE(page.find("<li id=\"L4\">&lt;script&gt;alert(1)&lt;/script&gt;</li>"),
            std::string::npos);
  // The control byte \x01 comes out as U+FFFD, the replacement character, whose UTF-8 bytes are ef
  // bf bd.
  EXPECT_NE(page.find("&quot;quoted&quot; &amp; &#39;single&#39;\xef\xbf\xbd"),
            std::string::npos);
  EXPECT_NE(page.find("<u>&lt;b&gt;</u>"), std::string::npos);
}

TEST(RecipePage, FindingsLinkToTheirLines) {
  const std::string page =
      recipe_page_of("PIE.REC", ".TYPE\nPI\n.TITLE\nPIE\n.SHORTDESC\nA pie\nBake \\IT{well.\n");
  EXPECT_NE(page.find("<ul id=\"diagnostics\">\n<li class=\"error\"><a href=\"#L7\">7:6: error: "
                      "&#39;}&#39; missing (must be on same line as &#39;{&#39;) "
                      "[unclosed-span]</a></li>\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<div id=\"page\">"), std::string::npos);
  EXPECT_NE(page.find("<ol id=\"source\">\n<li id=\"L1\">.TYPE</li>"), std::string::npos);
}

// A recipe read from a file held open is read through again for each
// pass, in pieces whose ends fall inside lines; its page is the one its
// bytes in memory give.
TEST(RecipePage, AFileIsReadAgainForEachPass) {
  std::string source = ".TYPE\nPI\n.TITLE\nPIE\n.SHORTDESC\nA pie \xc3\xa9\n";
  // 200 KiB is more than three reads of 64 KiB, so the passes must join lines across pieces.
  for (int i = 0; source.size() < 200 * 1024; ++i)
    source += std::to_string(i) + "{IG}flour, \\IT{sifted} twice\n";
  // The fault stands on the last line, so it is found only if the file is read to its end.
  source += "Bake \\IT{well.\n";
  TempDir dir;
  write_file(dir.file("PIE.REC"), source);
  Result<ReadableFile> file = open_regular_file(dir.file("PIE.REC"));
  ASSERT_TRUE(file);
  std::string page;
  // RecipeBytes only borrows the descriptor, so `file` must stay open until the page is written.
  write_recipe_page("PIE.REC", RecipeBytes(file->fd.get()), {},
                    [&](std::string_view text) { page.append(text); });
  EXPECT_EQ(page, recipe_page_of("PIE.REC", source));
  EXPECT_NE(page.find("error: &#39;}&#39; missing"), std::string::npos);
  // The accented letter survives only if the source is judged to be UTF-8 as a whole; in code page
  // 437 its two bytes would show as two other characters.
  EXPECT_NE(page.find("A pie \xc3\xa9</li>"), std::string::npos);
}

TEST(IndexPage, SummariesAreEscaped) {
  auto recipe = std::make_shared<RecipeSummary>();
  recipe->name = "A&B.REC";
  recipe->title = "<script>";
  recipe->shortdesc = "\"x\" 'y'";
  // The entry is made from the summary's fields, so they must be filled in before this call.
  recipe->index_entry = index_entry(*recipe, 0);
  recipe->search_text = "\"><script>";
  FolderState folder;
  folder.recipes.push_back(recipe);
  const IndexPage pieces(std::make_shared<FolderState>(folder));
  std::string page;
  for (std::size_t i = 0; i < pieces.pieces(); ++i) page.append(pieces.piece(i));
  EXPECT_EQ(occurrences(page, "<script"), 1u);
  // The search text goes out as plain text, by a URL of its own.
  std::string search;
  write_search_texts(folder, [&](std::string_view text) { search.append(text); });
  // The ampersand is percent-encoded in the URL, while the text after the tab keeps its markup as
  // it is.
  EXPECT_EQ(search, "/recipe/A%26B.REC\t\"><script>\n");
  EXPECT_NE(page.find("<a href=\"/recipe/A%26B.REC\">A&amp;B.REC</a>"), std::string::npos);
  EXPECT_NE(page.find("&quot;x&quot; &#39;y&#39;"), std::string::npos);
}

}  // namespace
