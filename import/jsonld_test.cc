#include "import/jsonld.h"

#include <gtest/gtest.h>

namespace {

std::vector<ImportedRecipe> recipes_of(const std::string& page, std::vector<std::string>* problems = nullptr) {
  std::vector<ImportedRecipe> found;
  InputEvents events{[&](ImportedRecipe recipe) { found.push_back(std::move(recipe)); },
                     [&](const std::string& where, const std::string& why) {
                       if (problems) problems->push_back(where + ": " + why);
                     }};
  read_web_page(page, "P", {}, events);
  return found;
}

// A Recipe is found wherever pages put it.
TEST(JsonLd, RecipesWhereverTheyStand) {
  const std::string recipe = R"({"@type":"Recipe","name":"R"})";
  for (const std::string& json : std::vector<std::string>{
           recipe, "[" + recipe + "," + recipe + "]", R"({"@graph":[{"@type":"WebSite"},)" + recipe + "]}",
        R"({"@type":"ItemList","itemListElement":[{"@type":"ListItem","item":)" + recipe + "}]}",
           R"({"@type":["Thing","Recipe"],"name":"R"})", "\xEF\xBB\xBF" + recipe}) {
    std::vector<ImportedRecipe> found = recipes_of(json);
    ASSERT_FALSE(found.empty()) << json;
    EXPECT_EQ(found.front().title, "R") << json;
  }
  EXPECT_EQ(recipes_of("[" + recipe + "," + recipe + "]").size(), 2u);
}

// Every field may come in any shape; none crashes or drops the recipe.
TEST(JsonLd, FieldsOfEveryShape) {
  for (const char* value : {"null", "false", "true", "3", "2.5", "\"text\"", "[]", "{}", "[null,[\"a\"]]",
                            R"({"@type":"HowToSection","name":"S","itemListElement":[{"text":"x"}]})"}) {
    std::string json = std::string(R"({"@type":"Recipe","name":"R","recipeYield":)") + value +
                       R"(,"recipeCategory":)" + value + R"(,"recipeIngredient":)" + value +
                       R"(,"recipeInstructions":)" + value + R"(,"author":)" + value +
                       R"(,"prepTime":)" + value + R"(,"nutrition":)" + value + "}";
    EXPECT_EQ(recipes_of(json).size(), 1u) << json;
  }
}

TEST(JsonLd, BlocksThatRealPagesHold) {
  std::vector<std::string> problems;
  const std::string page =
      "<html><head><script type=\"application/ld+json\">\n</script>"
      "<script type=\"application/ld+json\">{&quot;@type&quot;:&quot;Recipe&quot;,&quot;name&quot;:&quot;A&quot;}</script>"
      "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"B\tC\nD\"}</script>"
      "<script type=\"application/ld+json\">{ broken</script>"
      "<script type=\"application/ld+json\">" + std::string(100000, '[') + "</script></head></html>";
  std::vector<ImportedRecipe> found = recipes_of(page, &problems);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].title, "A");
  EXPECT_EQ(found[1].title, "B C D");
  EXPECT_EQ(problems, (std::vector<std::string>{"P: block 4: the JSON does not parse",
                                                "P: block 5: the JSON does not parse"}));
}

TEST(JsonLd, APageWithoutJsonLdHoldsNoRecipe) {
  std::vector<std::string> problems;
  EXPECT_TRUE(recipes_of("<html><body itemscope itemtype=\"http://schema.org/Recipe\"></body></html>",
                         &problems).empty());
  EXPECT_EQ(problems, (std::vector<std::string>{"P: holds no JSON-LD block, so no recipe that can be read"}));
}

}  // namespace
