/*
 * Feeds whole documents, JSON files and web pages alike, to read_document and compares the
 * recipes, warnings and problems that come out with what is expected. The helpers carry a case
 * through: recipe_with and script build the document from a fragment, recipes_of reads it and
 * gathers the events, and method_of and warnings_of flatten a recipe into one string. Most tests
 * are tables of such cases in a loop, which print the failing input. The expected line and column
 * numbers count through the text the helpers add, so a change to a helper's markup moves them.
 */
#include "import/formats.h"

#include <gtest/gtest.h>

namespace {

// The document is named "P", which is why the expected problems begin with "P". Problems are
// dropped unless the caller passes a vector, so a test that expects none has to pass one and look
// at it.
std::vector<ImportedRecipe> recipes_of(const std::string& page, std::vector<std::string>* problems = nullptr,
                                       std::optional<Charset> from = {}) {
  std::vector<ImportedRecipe> found;
  // Both callbacks hold references to locals of this call, so `events` must not outlive it. The
  // recipe callback comes first, the problem callback second.
  InputEvents events{[&](ImportedRecipe recipe) { found.push_back(std::move(recipe)); },
                     [&](const std::string& where, const std::string& why) {
                       // The place and the reason are joined into one string, so an expected text
                       // such as "P:1: block 2: ..." does not show where the one ends and the
                       // other begins.
                       if (problems) problems->push_back(where + ": " + why);
                     }};
  read_document(page, "P", from, events);
  return found;
}

// The one recipe of a JSON object holding `fields` besides its type and name.
ImportedRecipe recipe_with(const std::string& fields) {
  // `fields` is pasted after a comma, so it must hold at least one member and no comma at its end:
  // either would add a trailing-comma warning to the recipe. A case that gives "name" again
  // repeats the member, and the later value is the one read.
  std::vector<ImportedRecipe> found = recipes_of(R"({"@type":"Recipe","name":"R",)" + fields + "}");
  // Unless exactly one recipe comes, an empty one stands in for it, so a case fails on its
  // expected text instead of reading past an empty vector. An expectation of an empty field alone
  // cannot tell the two apart.
  return found.size() == 1 ? found.front() : ImportedRecipe{};
}

// The method as "# heading" and step lines, " | " between.
std::string method_of(const ImportedRecipe& recipe) {
  // A line break inside a step stays a "\n" here, while " | " parts two entries of the method. So
  // "Mix. | Bake." is two steps, and "One.\n\nTwo." is one step of two paragraphs.
  std::string out;
  for (const MethodLine& line : recipe.method)
    out += (out.empty() ? "" : " | ") + std::string(line.is_heading ? "# " : "") + line.text;
  return out;
}

// Gives "line: text" for each warning. The line is 0 where the warning is tied to no line, as for
// a trailing comma, and a real line for a stray byte.
std::string warnings_of(const ImportedRecipe& recipe) {
  std::string out;
  for (const ImportWarning& warning : recipe.warnings)
    out += (out.empty() ? "" : " | ") + std::to_string(warning.line) + ": " + warning.what;
  return out;
}

// Adds no line break of its own, so blocks joined from several calls share a line until a body
// holds a "\n". It puts 47 characters before the body and 23 after it, which the expected columns
// below include.
std::string script(const std::string& type, const std::string& body) {
  return "<html><head><script type=\"" + type + "\">" + body + "</script></head></html>";
}

// A Recipe is found wherever pages put it.
TEST(JsonLd, RecipesWhereverTheyStand) {
  // Without an "@id" two equal recipes cannot be told to be the same, so both are kept. The list
  // case relies on this.
  const std::string recipe = R"({"@type":"Recipe","name":"R"})";
  for (const std::string& json : std::vector<std::string>{
           recipe, "[" + recipe + "," + recipe + "]", R"({"@graph":[{"@type":"WebSite"},)" + recipe + "]}",
        R"({"@type":"ItemList","itemListElement":[{"@type":"ListItem","item":)" + recipe + "}]}",
           R"({"@type":["Thing","Recipe"],"name":"R"})", "\xEF\xBB\xBF" + recipe}) {
    // The list case gives two recipes, so the loop looks only at the first, and the count is
    // checked on its own after it.
    std::vector<ImportedRecipe> found = recipes_of(json);
    ASSERT_FALSE(found.empty()) << json;
    EXPECT_EQ(found.front().title, "R") << json;
  }
  EXPECT_EQ(recipes_of("[" + recipe + "," + recipe + "]").size(), 2u);
}

// Every field may come in any shape; none crashes or drops the recipe.
TEST(JsonLd, FieldsOfEveryShape) {
  // The same value goes into seven fields at once, so one document tries it on readers that expect
  // a text, a list, a duration or an object. Only the number of recipes is checked; what a shape
  // turns into is left to the tests of the single fields.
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
  // The five blocks are, in order, a blank one, one escaped as HTML, one with a raw tab and line
  // break in a string, one that is broken, and one of 100000 open brackets. The blank one raises
  // no problem but is still counted, so the broken one is block 4.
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
  // The raw tab and line break would make strict JSON fail to parse. They are accepted, and a
  // title being one line, each becomes a blank.
  EXPECT_EQ(found[1].title, "B C D");
  EXPECT_EQ(problems, (std::vector<std::string>{"P:3:50: block 4: the JSON does not parse",
                                                "P:3:100100: block 5: the JSON does not parse"}));
}

// Commas before a closing bracket, which browsers and search engines
// take, are read as if they were not there, and said; those in strings
// stay, and a block that still does not parse is refused.
TEST(JsonLd, TrailingCommasAreReadPast) {
  // The first block mixes commas that must go with look-alikes in strings that must stay: "R ,]"
  // and an ingredient holding an escaped quote before ",}". A scan that lost track of that quote
  // would take the string to end there and drop its comma.
  std::vector<std::string> problems;
  const std::vector<ImportedRecipe> found = recipes_of(
      script("application/ld+json",
             "{\"@type\":\"Recipe\",\"name\":\"R ,]\",\"recipeIngredient\":[\"1 cup rice\",\"salt \\\",}\",\n],\n"
             "\"nutrition\":{\"calories\":\"9\" , \t},}") +
          script("application/ld+json", R"({"@type":"Recipe","name":"S",,})") +
          script("application/ld+json", R"([{"@type":"Recipe","name":"T"},])"),
      &problems);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].title, "R ,]");
  ASSERT_EQ(found[0].ingredients.size(), 2u);
  EXPECT_EQ(found[0].ingredients[1].text, "salt \",}");
  // The three are the comma after the last ingredient, with a line break before its bracket, the
  // one after "9", with blanks and a tab before its brace, and the one before the last brace.
  EXPECT_EQ(warnings_of(found[0]),
            "0: the JSON has 3 trailing commas, which JSON does not allow: read as if not there");
  EXPECT_EQ(found[1].title, "T");
  EXPECT_EQ(warnings_of(found[1]), "0: the JSON has 1 trailing comma, which JSON does not allow: read as if not there");
  EXPECT_EQ(problems, std::vector<std::string>{"P:3:135: block 2: the JSON does not parse"});
}

// Wrappers, types and script types as real pages write them.
TEST(JsonLd, RecipesAsPagesMarkThem) {
  // One recipe text serves the wrapper and script type cases. The type cases spell the object out
  // as a bare JSON file, since only the "@type" differs there.
  const std::string recipe = R"({"@type":"Recipe","name":"R"})";
  for (const std::string& page : std::vector<std::string>{
           script("application/ld+json", "<![CDATA[" + recipe + "]]>"),
           script("application/ld+json", "\n//<![CDATA[\n" + recipe + "\n//]]>\n"),
           script("application/ld+json", "/*<![CDATA[*/" + recipe + "/*]]>*/"),
           script("application/ld+json; charset=utf-8", recipe),
           script("Application/LD+JSON ;charset=UTF-8", recipe),
           R"({"@type":"http://schema.org/Recipe","name":"R"})",
           R"({"@type":"https://schema.org/Recipe","name":"R"})",
           R"({"@type":"schema:Recipe","name":"R"})",
           R"({"@type":"SCHEMA:recipe ","name":"R"})",
           R"({"@type":["NewsArticle","https://schema.org/Recipe"],"name":"R"})",
           // Wherever it stands, not only where lists and graphs put it.
           R"({"@type":"WebPage","about":{"@type":"Recipe","name":"R"}})",
       }) {
    std::vector<ImportedRecipe> found = recipes_of(page);
    ASSERT_EQ(found.size(), 1u) << page;
    EXPECT_EQ(found.front().title, "R") << page;
  }
  // This name ends in "Recipe", so it passes the quick look at the ending in is_recipe_type_name.
  // It is refused by the whole comparison, as its prefix is not one that without_schema_prefix
  // removes.
  EXPECT_TRUE(recipes_of(R"({"@type":"http://example.org/NotRecipe","name":"R"})").empty());
}

// A page's @graph names its nodes by @id: a recipe that a WebPage names as
// its mainEntity, or holds whole, is read once; its authors and publisher
// are read where they stand.
TEST(JsonLd, ReferencesWithinThePage) {
  // The graph says "#recipe" three times: as a bare reference, which has no type and so is no
  // Recipe, as the recipe itself, and as a second Recipe with the same "@id", which is dropped.
  // The nodes for Ann and Site stand after the recipe that names them, so its fields can be read
  // only once the whole graph has been gone through.
  const std::vector<ImportedRecipe> found = recipes_of(R"({"@graph":[
      {"@type":"WebPage","@id":"#page","mainEntity":{"@id":"#recipe"}},
      {"@type":"Recipe","@id":"#recipe","name":"R","author":[{"@id":"#ann"},{"@type":"Person","name":"Bob"}],
       "publisher":{"@id":"#site"},"mainEntityOfPage":{"@id":"#page"}},
      {"@type":"WebSite","@id":"#website","publisher":{"@type":"Recipe","@id":"#recipe","name":"R"}},
      {"@type":"Person","@id":"#ann","name":"Ann"},{"@type":"Organization","@id":"#site","name":"Site"}]})");
  ASSERT_EQ(found.size(), 1u);
  // The authors are joined with "and" and the publisher follows after a comma. "Ann" and "Site"
  // come through references, while "Bob" stands in place.
  EXPECT_EQ(found.front().source, "Ann and Bob, Site");
  // A section that names itself is read once.
  const std::vector<ImportedRecipe> looped = recipes_of(R"({"@graph":[
      {"@type":"Recipe","name":"R","recipeInstructions":[{"@id":"#s"}]},
      {"@id":"#s","@type":"HowToSection","name":"S","itemListElement":[{"@id":"#s"},{"@id":"#s"},{"text":"x"}]}]})");
  ASSERT_EQ(looped.size(), 1u);
  EXPECT_EQ(method_of(looped.front()), "# S | x");
  // Across the blocks of a page.
  const std::vector<ImportedRecipe> paged = recipes_of(
      script("application/ld+json", R"({"@type":"Person","@id":"#cy","name":"Cy"})") +
      script("application/ld+json", R"({"@type":"Recipe","name":"R","author":{"@id":"#cy"}})"));
  ASSERT_EQ(paged.size(), 1u);
  EXPECT_EQ(paged.front().source, "Cy");
  // Nodes::resolved gives back the reference itself when no node has its "@id". That object holds
  // no name, so nothing reaches the source.
  EXPECT_EQ(recipe_with(R"("author":{"@id":"#nobody"})").source, "");
  // The warning also shows that the recipe was found, which the empty source above could not show
  // by itself.
  EXPECT_EQ(warnings_of(recipe_with(R"("author":{"@id":"#nobody"})")),
            "0: the author \"#nobody\" is named nowhere on the page, so it is left out");
}

// Fields of the shapes pages give them, as the recipe holds them.
TEST(JsonLd, FieldsAsRealPagesWriteThem) {
  // `read` is a plain function pointer, so the lambdas below can be used for it only as long as
  // they capture nothing.
  struct Case {
    const char* fields;
    std::string (*read)(const ImportedRecipe&);
    const char* expected;
  };
  auto source = [](const ImportedRecipe& r) { return r.source; };
  auto yield = [](const ImportedRecipe& r) { return r.yield; };
  auto times = [](const ImportedRecipe& r) { return r.prep_time + "/" + r.cook_time + "/" + r.total_time; };
  auto description = [](const ImportedRecipe& r) { return r.description; };
  // The warnings are part of the text, so an expectation that ends in " / " also states that there
  // were none.
  auto title = [](const ImportedRecipe& r) { return r.title + " / " + warnings_of(r); };
  // The bar parts the amount from the rest, so "[|salt]" is an ingredient for which no amount was
  // found.
  auto ingredients = [](const ImportedRecipe& r) {
    std::string out;
    for (const IngredientLine& line : r.ingredients) out += "[" + line.amount + "|" + line.text + "]";
    return out;
  };
  // Each paragraph gets its own brackets with the heading repeated. Two notes therefore show as
  // two brackets, while the lines of the nutrition, being one paragraph, stay in one.
  auto extras = [](const ImportedRecipe& r) {
    std::string out;
    for (const ExtraPart& part : r.extras)
      for (const std::string& paragraph : part.paragraphs) out += "[" + part.heading + ": " + paragraph + "]";
    return out;
  };
  auto total_time = [](const ImportedRecipe& r) { return r.total_time + " / " + warnings_of(r); };
  auto words = [](const ImportedRecipe& r) {
    std::string out;
    // The loop goes over addresses so that the first list can be recognized and gets no slash
    // before it. Empty lists still leave their slash, so "//[quick]" has keywords but no category
    // or cuisine.
    for (const auto* list : {&r.categories, &r.cuisines, &r.keywords}) {
      if (list != &r.categories) out += "/";
      for (const std::string& word : *list) out += "[" + word + "]";
    }
    return out;
  };
  // Built like `words`, with the warnings at the end, to show that these fields are kept without a
  // complaint.
  auto kept_lines = [](const ImportedRecipe& r) {
    std::string out;
    for (const auto* list : {&r.cooking_methods, &r.diets, &r.costs}) {
      if (list != &r.cooking_methods) out += "/";
      for (const std::string& word : *list) out += "[" + word + "]";
    }
    return out + " / " + warnings_of(r);
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"("author":[{"@type":"Person","name":"Ann"},{"name":"Bob"},"Cy"])", source, "Ann, Bob and Cy"},
           {R"("author":["Ann","Bob"],"publisher":{"name":"Site"})", source, "Ann and Bob, Site"},
           {R"("recipeYield":{"@type":"QuantitativeValue","value":3,"unitText":"loaves"})", yield, "3 loaves"},
           {R"("recipeYield":{"value":"12"})", yield, "12"},
           {R"("recipeYield":{"@type":"QuantitativeValue","minValue":4,"maxValue":6,"unitText":"servings"})", yield,
            "4-6 servings"},
           {R"("name":["R","Other","More"])", title, "R / 0: the other names \"Other\" and \"More\" are left out"},
           {R"("name":"\n  Apple \n\n tart\n")", title, "Apple tart / "},
           {R"("recipeIngredient":[{"@type":"PropertyValue","name":"flour","value":"2 cups"}])", ingredients,
            "[2 cups|flour]"},
           {R"("recipeIngredient":["1 large egg<br>beaten","salt"])", ingredients, "[1|large egg beaten][|salt]"},
           {R"("recipeIngredient":"1 egg\nsalt")", ingredients, "[1|egg][|salt]"},
           {R"("recipeNotes":["Keeps a week.","Freezes well."])", extras,
            "[Notes: Keeps a week.][Notes: Freezes well.]"},
           {R"("recipeNotes":"Keeps a week.")", extras, "[Notes: Keeps a week.]"},
           // Nutrition as the page orders it, a line each, in words.
           {R"("nutrition":{"@type":"NutritionInformation","servingSize":"1 bowl","calories":"232 calories",)"
            R"("carbohydrateContent":"7g","sugarContent":"1g","saturatedFatContent":0.5})",
            extras, "[Nutrition: Serving size: 1 bowl\nCalories: 232 calories\nCarbohydrate: 7g\nSugar: 1g\n"
                    "Saturated fat: 0.5]"},
           {R"("nutrition":{"fatContent":"","calories":"9","@order":["fatContent"],"calories":"10"})", extras,
            "[Nutrition: Calories: 10]"},
           {R"("totalTime":"PT1H30")", total_time, " / 0: the totalTime \"PT1H30\" cannot be read, so it is left out"},
           {R"("prepTime":"PT30S","cookTime":"30 minutes","totalTime":"about 1 hour")", times,
            "30 s/30 minutes/about 1 hour"},
           {R"("prepTime":"PT","cookTime":"PT0M","totalTime":"P1DT2H")", times, "//1 day 2 h"},
           {R"("description":"<p>First.</p><p>Second,<br>on two lines.</p>")", description,
            "First.\n\nSecond,\non two lines."},
           {R"("description":"\n\n  First  line \n\n\n\u00a0Second\u00a0 line\nthird\n\n")", description,
            "First line\n\nSecond line\nthird"},
           // One line: as it is, unless it holds what tidying changes.
           {R"("description":"Caf\u00e9 au lait, \u00bd cup.")", description, "Caf\u00e9 au lait, \u00bd cup."},
           {R"("description":"  Blanks  around\tand between ")", description, "Blanks around and between"},
           {R"("description":"No\u00a0break, no\u0085 C1, no\u007f delete")", description,
            "No break, no C1, no delete"},
           {R"("description":"Salt &amp; pepper")", description, "Salt & pepper"},
           // What tidying changes, found past the first eight bytes and
           // in the last few.
           {R"("description":"Plain for sixteen then a no-break space")", description,
            "Plain for sixteen then a no-break space"},
           {R"("description":"Plain for sixteen, then  two blanks")", description,
            "Plain for sixteen, then two blanks"},
           {R"("description":"Two  blanks in the first eight")", description, "Two blanks in the first eight"},
           {R"("description":"Plain for sixteen,  end")", description, "Plain for sixteen, end"},
           {R"("description":"Plain for sixte  x")", description, "Plain for sixte x"},
           {R"("description":"Plain for sixteen, then <b>bold</b>")", description, "Plain for sixteen, then bold"},
           {R"("description":"Plain for sixteen, then a	tab")", description, "Plain for sixteen, then a tab"},
           {R"("description":"Plain for sixteen, café &amp; more")", description,
            "Plain for sixteen, café & more"},
           {R"("recipeCategory":"Dessert","recipeCuisine":["French","Breton"],"keywords":"apple, tart,caramel")",
            words, "[Dessert]/[French][Breton]/[apple][tart][caramel]"},
           {R"("keywords":["quick","easy, cheap"])", words, "//[quick][easy][cheap]"},
           // Diets in words, schema.org's names and IRIs or as written.
           {R"("cookingMethod":"Frying, Baking","suitableForDiet":["http://schema.org/VegetarianDiet",)"
            R"("https://schema.org/GlutenFreeDiet","LowFatDiet","schema:HalalDiet","low in salt"],)"
            R"("estimatedCost":"Cheap")",
            kept_lines, "[Frying][Baking]/[Vegetarian][Gluten free][Low fat][Halal][low in salt]/[Cheap] / "},
           {R"("estimatedCost":{"@type":"MonetaryAmount","value":12,"currency":"USD"})", kept_lines,
            "//[12 USD] / "},
           {R"("estimatedCost":{"@type":"MonetaryAmount","minValue":"5","maxValue":8.5,"currency":"EUR"})",
            kept_lines, "//[5-8.5 EUR] / "},
       })
    EXPECT_EQ(c.read(recipe_with(c.fields)), c.expected) << c.fields;
}

// Steps keep their paragraphs, and a name that says more than the step's
// own text is its heading.
TEST(JsonLd, StepsAndTheirNames) {
  struct Case {
    const char* instructions;
    const char* method;
  };
  // A name is dropped when it only counts ("Step 1", "2.") or when the text begins with it, dots
  // at its end and line breaks aside: "Preheat the oven..." adds nothing to "Preheat the oven to
  // 200 C.". "Steps to rest" does neither, so it becomes a heading. Paragraphs of a bare string
  // become steps, but those of a step's "text" stay in that step. The last case closes its list
  // and goes on with a "step" member: "Mix." is there already and is not repeated, while "Serve
  // with lime." is new, though "Serve." stands in an earlier step.
  for (const Case& c : std::initializer_list<Case>{
           {R"("<p>Step three.</p><p>Step four.<br>Then rest.</p>")", "Step three. | Step four.\nThen rest."},
           {R"("Mix.
Bake.")", "Mix. | Bake."},
           {R"([{"@type":"HowToStep","name":"Make the sauce","text":"Melt the butter."}])",
            "# Make the sauce | Melt the butter."},
           {R"([{"@type":"HowToStep","name":"Step 1","text":"Melt."},{"name":"2.","text":"Stir."}])", "Melt. | Stir."},
           {R"([{"@type":"HowToStep","name":"Preheat the oven...","text":"Preheat the oven to 200 C."}])",
            "Preheat the oven to 200 C."},
           {R"([{"@type":"HowToStep","name":"Stepping in \u2026","text":"Stepping in the dough, knead."}])",
            "Stepping in the dough, knead."},
           {R"([{"@type":"HowToStep","name":"Steps to rest","text":"Leave it."}])", "# Steps to rest | Leave it."},
           {R"([{"@type":"HowToStep","name":"Mix the flour","text":"Mix\nthe flour, then rest."}])",
            "Mix\nthe flour, then rest."},
           {R"([{"@type":"HowToStep","name":"Only a name"}])", "Only a name"},
           {R"([{"@type":"HowToStep","text":"<p>One.</p><p>Two.</p>"}])", "One.\n\nTwo."},
           {R"({"@type":"HowToSection","name":"Dough","itemListElement":[{"text":"Knead."}]})", "# Dough | Knead."},
           {R"({"@type":"ItemList","itemListElement":[{"@type":"ListItem","position":1,"item":{"@type":"HowToStep","text":"Shape."}}]})",
            "Shape."},
           {R"([{"@type":"ListItem","item":{"@type":"HowToStep","text":"Shape."}}])", "Shape."},
           {R"([{"@type":"HowToStep","description":"Described."}])", "Described."},
           {R"([{"@type":"HowToStep","text":["Part a.","Part b."]}])", "Part a. | Part b."},
           {R"([{"@type":"HowToStep","text":"Rest.","itemListElement":[{"@type":"HowToTip","text":"Cover it."}]}])",
            "Rest. | Cover it."},
           {R"([{"@type":"HowToSection","name":"Dough","itemListElement":{"@type":"ItemList","itemListElement":[{"@type":"ListItem","item":{"@type":"HowToDirection","text":"Knead."}}]}}])",
            "# Dough | Knead."},
           {R"(["Mix.","Bake.\nServe."],"step":[{"@type":"HowToStep","text":"Mix."},{"@type":"HowToStep","text":"Serve with lime."}])",
            "Mix. | Bake.\nServe. | Serve with lime."},
       })
    EXPECT_EQ(method_of(recipe_with(std::string(R"("recipeInstructions":)") + c.instructions)), c.method)
        << c.instructions;
}

// A byte that is not UTF-8 is read alone in the fallback code page, and
// said; a page that declares its character set is read in it.
TEST(JsonLd, StrayBytesReadOneByOne) {
  // 0xC3 0xBB is a valid UTF-8 pair and stays "û", although each of its bytes would also be a
  // character in the fallback code page. 0xE8 and the two 0xE9 begin no valid sequence, so they
  // are read one at a time.
  const std::string json = "{\"@type\":\"Recipe\",\n\"name\":\"Cr\xE8me br\xC3\xBBl\xE9\xE9\"}";
  std::vector<ImportedRecipe> found = recipes_of(json);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].title, "Cr\u00E8me br\u00FBl\u00E9\u00E9");
  // The line is 2 because of the line break before "name". A byte that occurs twice is listed
  // twice.
  EXPECT_EQ(warnings_of(found[0]),
            "2: not UTF-8, read as Windows-1252: byte 0xE8 as \"\u00E8\", byte 0xE9 as \"\u00E9\", byte 0xE9 as \"\u00E9\"");

  // The caller's character set takes the place of Windows-1252 for the stray bytes alone: they
  // become Greek letters, and the UTF-8 pair still reads as "û".
  found = recipes_of(json, nullptr, Charset::kCp437);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].title, "Cr\u03A6me br\u00FBl\u0398\u0398");

  const std::string recipe = "{\"@type\":\"Recipe\",\"name\":\"Caf\xE9 cr\xC3\xA8me\"}";
  found = recipes_of("<html><head>\n<meta charset=\"utf-8\">\n<p>caf\xE9</p>\n" +
                     script("application/ld+json", "\n" + recipe) + "\n<script type=\"application/ld+json\">" +
                     R"({"@type":"Recipe","name":"Other"})" + "</script>");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].title, "Caf\u00E9 cr\u00E8me");
  EXPECT_EQ(warnings_of(found[0]), "5: not UTF-8, read as Windows-1252: byte 0xE9 as \"\u00E9\"");
  // A warning goes to the recipe of the block where the byte stands, so the second recipe has
  // none.
  EXPECT_EQ(warnings_of(found[1]), "");

  found = recipes_of("<meta charset=\"ibm437\">" +
                     script("application/ld+json", "{\"@type\":\"Recipe\",\"name\":\"Caf\x82 \xE9\"}"));
  ASSERT_EQ(found.size(), 1u);
  // With the character set declared, 0x82 and 0xE9 are ordinary characters of it and not strays,
  // hence no warnings.
  EXPECT_EQ(found[0].title, "Caf\u00E9 \u0398");
  EXPECT_TRUE(found[0].warnings.empty());
}

// A recipe's steps may stand in HowTo's "step"; its tools are kept, and
// what has no place in a recipe is said.
TEST(JsonLd, FieldsOfHowTo) {
  const ImportedRecipe recipe = recipe_with(
      R"("step":[{"@type":"HowToStep","text":"Stir."}],"tool":[{"@type":"HowToTool","name":"Pot"},"Spoon"],)"
      R"("supply":["Twine","Paper"],"suitableForDiet":"https://schema.org/VeganDiet")");
  EXPECT_EQ(method_of(recipe), "Stir.");
  ASSERT_EQ(recipe.extras.size(), 1u);
  EXPECT_EQ(recipe.extras[0].heading, "Equipment");
  // The tools, an object and a plain string, are joined into one paragraph instead of one each.
  EXPECT_EQ(recipe.extras[0].paragraphs, std::vector<std::string>{"Pot and Spoon"});
  // The warning quotes the part left out as JSON, so that an object and a bare `true` can both be
  // recognized.
  EXPECT_EQ(warnings_of(recipe_with(R"("recipeInstructions":[{"@type":"HowToImage"},true])")),
            "0: a part of the method that holds no step is left out: {\"@type\":\"HowToImage\"} | "
            "0: a part of the method that holds no step is left out: true");
  EXPECT_EQ(warnings_of(recipe), "0: the supply \"Twine and Paper\" is left out");
  EXPECT_EQ(recipe.diets, std::vector<std::string>{"Vegan"});
}

// What the nesting cap leaves out is said: in a recipe, or as a block's
// recipe lost whole.
TEST(JsonLd, PartsTooDeepAreSaid) {
  // 70 brackets go past the cap of 64 levels. Here they stand inside the recipe, which lies above
  // the cap and survives with a warning of its own.
  const std::string deep = std::string(70, '[') + std::string(70, ']');
  std::vector<ImportedRecipe> found = recipes_of(R"({"@type":"Recipe","name":"R","recipeIngredient":)" + deep + "}");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(warnings_of(found[0]), "0: parts of the JSON nested deeper than 64 levels are left out");

  std::vector<std::string> problems;
  found = recipes_of(script("application/ld+json", R"({"@type":"Recipe","name":"R"})") +
                         script("application/ld+json", std::string(70, '[') + R"({"@type":"Recipe","name":"Deep"})" +
                                                           std::string(70, ']')),
                     &problems);
  EXPECT_EQ(found.size(), 1u);
  // Here the recipe itself lies under 70 lists and is cut away, so there is no recipe left to
  // carry the warning, and it is told as a problem of block 2. The recipe of block 1 is not
  // touched.
  EXPECT_EQ(problems, std::vector<std::string>{"P:1: block 2: parts of the JSON nested deeper than 64 levels are left out"});
}

// Each recipe is given, and each problem told, in the order the page
// holds them, though a recipe is read only once the next is found.
TEST(JsonLd, RecipesAndProblemsInThePagesOrder) {
  // Both callbacks write to one vector, as two separate ones could not show how recipes and
  // problems interleave.
  std::vector<std::string> told;
  InputEvents events{[&](ImportedRecipe recipe) { told.push_back("recipe " + recipe.title); },
                     [&](const std::string& where, const std::string& why) { told.push_back(where + ": " + why); }};
  const std::string recipe = R"({"@type":"Recipe","name":"A"})";
  read_document(script("application/ld+json", recipe) + script("application/ld+json", "{\"@type\":") +
                    script("application/ld+json", R"([{"@type":"Recipe"},{"@type":"Recipe","name":"B"}])") +
                    script("application/ld+json", R"({"@type":"Recipe","name":"C"})"),
                "P", {}, events);
  // The first block with its markup takes 99 characters and the next opening 47, so the second
  // body fills columns 147 to 155 and 156 is just past its end. In block 3 the nameless Recipe is
  // a problem, yet the one after it is still given.
  EXPECT_EQ(told, (std::vector<std::string>{"recipe A", "P:1:156: block 2: the JSON does not parse",
                                            "P:1: block 3: a Recipe without a name", "recipe B", "recipe C"}));
}

// A small block is read once, its recipes held as built; a large one is
// read again for them. Either way the same recipes come, in the order
// they start: none within another, one given twice by "@id" once, each
// of a member given twice.
TEST(JsonLd, SmallAndLargeBlocksGiveTheSameRecipes) {
  struct Case {
    std::string json;
    std::vector<std::string> titles;
  };
  // 300000 characters are there to push a block over the size up to which it is read once. The
  // padding holds no Recipe, so it leaves the expected titles alone.
  const std::string padding = R"({"@type":"WebSite","name":")" + std::string(300000, 'x') + R"("})";
  // In the second case the inner Recipe is object 1 and ends first; when object 0 then ends as a
  // Recipe too, the higher number kept before it marks the block as nested, and a second reading
  // builds A whole. Its "@type" comes last, so it is known for a Recipe only after B was kept. The
  // third case repeats a member: a plain JSON object would hold one of the two values, but the
  // walk hears both.
  for (const Case& c : std::vector<Case>{
           {R"({"@graph":[{"@type":"WebSite"},{"@type":"Recipe","name":"A"},{"@type":"Recipe","name":"B"}]})",
            {"A", "B"}},
           {R"({"name":"A","hasPart":{"@type":"Recipe","name":"B"},"@type":"Recipe"})", {"A"}},
           {R"({"x":{"@type":"Recipe","name":"A"},"x":{"@type":"Recipe","name":"B"}})", {"A", "B"}},
           {R"([{"@type":"Recipe","@id":"#r","name":"A"},{"@type":"Recipe","@id":"#r","name":"B"}])", {"A"}},
           {R"({"itemListElement":[{"item":{"@type":"Recipe","name":"A","x":{"@type":"Recipe","name":"C"}}},)"
            R"({"item":{"@type":"Recipe","name":"B"}}]})",
            {"A", "B"}},
       }) {
    for (const std::string& json : {c.json, "[" + padding + "," + c.json + "]"}) {
      std::vector<std::string> titles;
      for (const ImportedRecipe& one : recipes_of(json)) titles.push_back(one.title);
      // Only the start of the document is printed, as a padded one would fill the log.
      EXPECT_EQ(titles, c.titles) << json.substr(0, 80);
    }
  }
}

// A Recipe within another is part of it, whether that stands alone or in
// a graph: the step it makes is read.
TEST(JsonLd, ARecipeWithinAnotherStaysPartOfIt) {
  // The step is typed as a Recipe as well, so the first reading takes it out of the recipe around
  // it. Had that remainder been used, the method would be empty.
  const std::string outer =
      R"({"@type":"Recipe","name":"A","recipeInstructions":[{"@type":["HowToStep","Recipe"],"name":"B","text":"Stir."}]})";
  for (const std::string& json : {outer, R"({"@graph":[{"@type":"WebSite"},)" + outer + "]}"}) {
    const std::vector<ImportedRecipe> found = recipes_of(json);
    ASSERT_EQ(found.size(), 1u) << json;
    // "B" is not how the text begins, so it stands as the step's heading.
    EXPECT_EQ(method_of(found[0]), "# B | Stir.") << json;
  }
}

TEST(JsonLd, APageWithoutJsonLdHoldsNoRecipe) {
  // The body marks a Recipe in microdata, which is not read. With no block to point at, the
  // problem names the document alone.
  std::vector<std::string> problems;
  EXPECT_TRUE(recipes_of("<html><body itemscope itemtype=\"http://schema.org/Recipe\"></body></html>",
                         &problems).empty());
  EXPECT_EQ(problems, (std::vector<std::string>{"P: holds no JSON-LD block, so no recipe that can be read"}));
}

}  // namespace

// Inputs that a reader slower than linear takes minutes or hours over:
// each must simply finish (CTest gives these a bound that only such a
// reader breaks).
TEST(JsonLdHostile, LargeInputsFinish) {
  auto repeated = [](const std::string& one, std::size_t times) {
    std::string out = "[";
    for (std::size_t i = 0; i < times; ++i) out += (i == 0 ? "" : ",") + one;
    return out + "]";
  };
  // Makes {"k0":0,"k1":1,...}, one object of 200000 distinct members, which is slow if a member is
  // searched for in order each time.
  std::string many_keys = "{";
  for (int i = 0; i < 200000; ++i) many_keys += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i);
  many_keys += "}";
  struct Case {
    std::string json;
    std::size_t recipes;
  };
  // The 8000000 nested lists also rule out a reader that recurses once per level, which would use
  // up the stack. The 100000 recipes with one "@id" come out as one, so looking up those already
  // seen must stay cheap, and the last case keeps all 100000.
  for (const Case& c : std::vector<Case>{
           {repeated("{}", 200000), 0},
           {many_keys, 0},
           {std::string(8000000, '[') + std::string(8000000, ']'), 0},
           {repeated(R"({"@type":"Recipe","@id":"#same","name":"R"})", 100000), 1},
           {repeated(R"({"@type":"Recipe","name":"R","recipeIngredient":["1 egg"]})", 100000), 100000},
       }) {
    std::vector<std::string> problems;
    EXPECT_EQ(recipes_of(c.json, &problems).size(), c.recipes);
  }
}

// A block that does not parse is told at the line and column of the file
// where the parser stopped, through what was changed before it was parsed
// (a wrapper, a control character escaped, a trailing comma dropped); one
// unescaped from HTML at its first line, as its places are not kept.
TEST(JsonLd, AJsonFaultIsToldWhereItStands) {
  struct Case {
    std::string document, problem;
  };
  const Case cases[] = {
      {"{\"@type\":\"Recipe\",\n  \"name\" \"R\"}", "P:2:12: the JSON does not parse"},
      {"<p>\n<script type=\"application/ld+json\">\n<!--\n{\"name\":\"a\tb\",\"x\":[1,],\n \"y\":?}\n-->\n</script>",
       "P:5:6: block 1: the JSON does not parse"},
      {"<p>\n<script type=\"application/ld+json\">{\"name\":\"a\tb\",\"x\":[1,], ?}</script>",
       "P:2:60: block 1: the JSON does not parse"},
      {"<p>\n\n<script type=\"application/ld+json\">{&quot;name&quot;:\n?}</script>",
       "P:3: block 1: the JSON does not parse"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    // The recipes are ignored; the call is made for its problems.
    recipes_of(c.document, &problems);
    // Stops the test here if nothing was told, since front() of an empty vector is undefined.
    ASSERT_FALSE(problems.empty()) << c.document;
    EXPECT_EQ(problems.front(), c.problem) << c.document;
  }
}
