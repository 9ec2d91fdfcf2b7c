#include "translate/translate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/recipes.h"
#include "tests/support/translate_bytes.h"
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

}  // namespace
