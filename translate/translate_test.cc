#include "translate/translate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/files.h"
#include "tests/support/recipes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/translate_bytes.h"
#include "translate/page_format.h"
#include "translate/page_sink.h"
#include "translate/recipe_source.h"

namespace {

const std::string kHeader = header_sections("DS", "T", "d", "\n");

// A token in the last bytes of the default buffer, with the recipe going
// on past it: a look ahead at the token reads more into the buffer, which
// must not change a byte already at hand.
TEST(Translate, TokensAtTheEdgeOfTheDefaultBuffer) {
  for (std::string token : {"\\|", "\\IT{x}", "{IG}x", "{", "{TAB}", "{END}", "}", "\\"}) {
    for (std::size_t at = 65530; at <= 65540; ++at) {
      const std::string recipe = kHeader + std::string(at - kHeader.size(), 'a') + token +
                                 std::string(9000, 'b') + "\n" + std::string(65537, 'x') + "\n";
      ASSERT_EQ(translation_of(recipe, RecipeSource::kDefaultCapacity),
                translation_of(recipe, recipe.size() + 1))
          << token << " at byte " << at;
    }
  }
}

// Recipes made of the pieces that markup, line ends and directives are
// made of, so that every kind of piece falls on every buffer edge.
std::string random_recipe(std::mt19937& random) {
  static const char* const kPieces[] = {
      "\\IT{", "{IG}", "{", "}", "\\", "{TAB}", "{END}", "\r", "\n", "\r\n", "\r\r\n",
      ".",     ".TYPE", ".TITLE", ".SHORTDESC", "DS", "\x1a", "\b", "ab c", "\xC3\xA9", "I",
      "T",     "\\I",  "{I"};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<std::size_t> length(0, 120);
  std::string recipe = random() % 2 ? kHeader : "";
  for (std::size_t i = length(random); i > 0; --i) recipe += kPieces[piece(random)];
  return recipe;
}

TEST(Translate, RandomRecipesAreAlikeThroughEveryBufferSize) {
  std::mt19937 random(20261217);
  for (int i = 0; i < 300; ++i) {
    const std::string recipe = random_recipe(random);
    ASSERT_EQ(capacity_that_differs(recipe), 0u) << testing::PrintToString(recipe);
  }
}

// A listener that has heard all it wants stops the translation: no line
// after the one it stopped at is read, and none of the end's checks made.
TEST(Translate, AListenerStopsTheTranslation) {
  class FirstTitle : public Diagnostics {
   public:
    void report(const Diagnostic& diagnostic) override { found.push_back(diagnostic); }
    void header_block(std::string_view title, std::size_t) override {
      titles.emplace_back(title);
      stop();
    }
    std::vector<std::string> titles;
    std::vector<Diagnostic> found;
  };
  RecipeSource in(".TITLE\nA\n.TYPE\nDS\n.SHORTDESC\nd\n.TITLE\nB C\n.SHORTDESC\ne\n\\IT{\n");
  FirstTitle listener;
  MeasuringPageSink page;
  EXPECT_TRUE(translate(in, listener, page));
  EXPECT_EQ(listener.titles, std::vector<std::string>{"A"});
  EXPECT_EQ(listener.found, std::vector<Diagnostic>{});
  EXPECT_EQ(in.line_number(), 6u);
}

// A record's length prefix is a signed 32-bit integer: the longest page
// builds, and one byte more is the recipe's fault, never a prefix that
// wraps. The body is one line of NUL bytes, a hole in the file, so the
// 2 GiB cost no disk; only their count reaches the page.
TEST(Translate, ThePageStopsAtTheLongestARecordHolds) {
#ifdef _WIN32
  GTEST_SKIP() << "a file on Windows is lengthened by writing its zeros, not by a hole";
#endif
  // A body of n bytes makes a page n - 1 bytes longer than a body of one.
  const std::string one_byte_recipe = kHeader + "x";
  MeasuringPageSink one_byte_page;
  RecipeSource one_byte(one_byte_recipe);
  ASSERT_EQ(translate_kept(one_byte, false, &one_byte_page).findings, std::vector<Diagnostic>{});
  const std::uint64_t longest_body = kLongestPage - one_byte_page.size() + 1;

  for (const std::uint64_t body : {longest_body, longest_body + 1}) {
    SCOPED_TRACE(body);
    TempDir dir;
    {
      UniqueFd recipe = std::move(*create_or_truncate(dir.file("R.REC")));
      ASSERT_TRUE(write_all_at(recipe.get(), kHeader.data(), kHeader.size(), 0));
      ASSERT_TRUE(resize_file(recipe.get(), kHeader.size() + body));
    }
    UniqueFd fd = std::move(*open_for_reading(dir.file("R.REC")));
    RecipeSource in(fd.get(), RecipeSource::FileKind::kAny, 1 << 20);
    MeasuringPageSink page;
    const Translation translation = translate_kept(in, false, &page);
    EXPECT_EQ(page.size(), kLongestPage + (body - longest_body));
    std::vector<std::string> found;
    for (const Diagnostic& d : translation.findings) found.push_back(d.message);
    EXPECT_EQ(found, body == longest_body ? std::vector<std::string>{}
                                          : std::vector<std::string>{std::string(kPageTooLarge)});
  }
}

}  // namespace
