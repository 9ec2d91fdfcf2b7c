#include "translate/translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translate/diagnostics.h"
#include "translate/page_sink.h"
#include "translate/recipe_source.h"

namespace {

// Everything a translation gives, to compare two of them whole.
struct Translation {
  bool read = false;
  std::string page;
  std::vector<std::string> findings;  // "line:column: level: message"
  bool operator==(const Translation&) const = default;
};

Translation translated(std::string_view recipe, std::size_t capacity) {
  RecipeSource in(recipe, capacity);
  CollectedDiagnostics diagnostics(true);
  StringPageSink page;
  Translation result;
  result.read = translate(in, diagnostics, page);
  result.page = page.page();
  for (const Diagnostic& found : diagnostics.found())
    result.findings.push_back(std::to_string(found.line) + ":" + std::to_string(found.column) +
                              ": " + std::to_string(static_cast<int>(found.level)) + ": " +
                              found.message);
  return result;
}

// The recipe read through a buffer that holds it whole.
Translation translated_whole(std::string_view recipe) {
  return translated(recipe, recipe.size() + 1);
}

// A token in the last bytes of the default buffer, with the recipe going
// on past it: a look ahead at the token reads more into the buffer, which
// must not change a byte already at hand.
TEST(Translate, TokensAtTheEdgeOfTheDefaultBuffer) {
  const std::string head = ".TYPE\nDS\n.TITLE\nT\n.SHORTDESC\nd\n";
  for (std::string token : {"\\|", "\\IT{x}", "{IG}x", "{", "{TAB}", "{END}", "}", "\\"}) {
    for (std::size_t at = 65530; at <= 65540; ++at) {
      const std::string recipe = head + std::string(at - head.size(), 'a') + token +
                                 std::string(9000, 'b') + "\n" + std::string(65537, 'x') + "\n";
      ASSERT_EQ(translated(recipe, RecipeSource::kDefaultCapacity), translated_whole(recipe))
          << token << " at byte " << at;
    }
  }
}

}  // namespace
