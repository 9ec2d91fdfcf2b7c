#include "import/mastercook_xml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "import/formats.h"

namespace {

struct Outcome {
  std::vector<ImportedRecipe> recipes;
  std::vector<std::string> problems;  // "WHERE: WHY"
};

// Reads `file` through the format table, as the importer does.
Outcome read(const std::string& file) {
  Outcome outcome;
  InputEvents events{[&](ImportedRecipe recipe) { outcome.recipes.push_back(std::move(recipe)); },
                     [&](const std::string& where, const std::string& why) {
                       outcome.problems.push_back(where + ": " + why);
                     }};
  read_document(file, "IN.MX2", std::nullopt, events);
  return outcome;
}

const std::string kHead =
    "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"ISO-8859-1\"?>\n"
    "<!DOCTYPE mx2 SYSTEM \"mx2.dtd\">\n"
    "<mx2 source=\"test\" date=\"today\">\n";

std::string file_of(const std::string& recipes) { return kHead + recipes + "</mx2>\n"; }

TEST(MasterCookXml, RecognisedByItsRootElementAlone) {
  const std::pair<std::string, bool> cases[] = {
      {file_of(""), true},
      {"\xEF\xBB\xBF<mx2>", true},
      {"<!-- <html> -->\n<!DOCTYPE mx2 [<!ENTITY a \"<b>\">]>\n<mx2/>", true},
      {"<?xml version=\"1.0\"?><mx2x>", false},
      {"<html><body><mx2></mx2></body></html>", false},
      {"<!DOCTYPE html>\n<html>", false},
      {"{\"mx2\": 1}", false}};
  for (const auto& [document, is_mx2] : cases) EXPECT_EQ(is_mastercook_xml(document), is_mx2) << document;
}

// Every element of a recipe where the recipe has a place for it; the
// summary and the recipe's own text again are not read as recipes.
TEST(MasterCookXml, EveryElementInItsPlace) {
  const Outcome outcome = read(file_of(
      "<Summ><Nam>Leek Soup</Nam><Nam>Other</Nam></Summ>\n"
      "<RcpE name=\"Leek Soup\" author=\"A. Cook\">\n"
      "<Serv qty=\"4\"/><PrpT elapsed=\"1:15\"/>\n"
      "<CatS><CatT>Soups</CatT><CatT>Winter</CatT></CatS>\n"
      "<IngR name=\"STOCK\" code=\"S\"/>\n"
      "<IngR name=\"leeks,\n  washed\" unit=\"large\" qty=\"3\"><IPrp>sliced\nthin</IPrp></IngR>\n"
      "<IngR name=\"salt\"/>\n"
      "<DirS><DirT>Soften the\nleeks.</DirT><DirT>Add water.</DirT></DirS>\n"
      "<Desc>A soup.</Desc><Srce>The Book</Srce><AltS label=\"Internet\" source=\"www.example.com\"/>\n"
      "<Yield unit=\"bowls\" qty=\"6.000000\"/><Note>Good.</Note><Natn>French</Natn><Nutr>100 kcal</Nutr>\n"
      "<RTxt><![CDATA[* Exported from MasterCook *\n\nLeek Soup]]></RTxt>\n"
      "</RcpE>\n"));
  ASSERT_EQ(outcome.recipes.size(), 1u);
  EXPECT_TRUE(outcome.problems.empty());
  const ImportedRecipe& recipe = outcome.recipes[0];
  EXPECT_EQ(recipe.origin, "IN.MX2:5");
  EXPECT_EQ(recipe.title, "Leek Soup");
  EXPECT_EQ(recipe.source, "A. Cook, The Book, Internet: www.example.com");
  EXPECT_EQ(recipe.yield, "4");
  EXPECT_EQ(recipe.prep_time, "1 h 15 min");
  EXPECT_EQ(recipe.categories, (std::vector<std::string>{"Soups", "Winter"}));
  EXPECT_EQ(recipe.cuisines, (std::vector<std::string>{"French"}));
  EXPECT_EQ(recipe.description, "A soup.");
  ASSERT_EQ(recipe.ingredients.size(), 3u);
  EXPECT_TRUE(recipe.ingredients[0].is_heading);
  EXPECT_EQ(recipe.ingredients[0].text, "STOCK");
  EXPECT_EQ(recipe.ingredients[1].amount, "3 large");
  EXPECT_EQ(recipe.ingredients[1].text, "leeks, washed, sliced thin");
  EXPECT_EQ(recipe.ingredients[2].amount, "");
  EXPECT_EQ(recipe.ingredients[2].text, "salt");
  ASSERT_EQ(recipe.method.size(), 2u);
  EXPECT_EQ(recipe.method[0].text, "Soften the leeks.");
  EXPECT_EQ(recipe.method[1].text, "Add water.");
  ASSERT_EQ(recipe.extras.size(), 3u);
  EXPECT_EQ(recipe.extras[0].heading, "Yield");
  EXPECT_EQ(recipe.extras[0].paragraphs, (std::vector<std::string>{"6 bowls"}));
  EXPECT_EQ(recipe.extras[1].heading, "Notes");
  EXPECT_EQ(recipe.extras[2].heading, "Nutrition");
  EXPECT_TRUE(recipe.warnings.empty());
}

// Windows-1252 bytes under a declaration of ISO-8859-1, as MasterCook
// writes them; UTF-8 where the file is UTF-8 and says nothing.
TEST(MasterCookXml, CharacterSets) {
  const std::pair<std::string, const char*> cases[] = {
      {file_of("<RcpE name=\"\x93Hot\x94 Soup\"/>"), "\xE2\x80\x9CHot\xE2\x80\x9D Soup"},
      {"<mx2><RcpE name=\"Caf\xC3\xA9\"/></mx2>", "Caf\xC3\xA9"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><mx2><RcpE name=\"Caf\xC3\xA9\"/></mx2>", "Caf\xC3\xA9"}};
  for (const auto& [file, title] : cases) {
    const Outcome outcome = read(file);
    ASSERT_EQ(outcome.recipes.size(), 1u) << file;
    EXPECT_EQ(outcome.recipes[0].title, title);
    EXPECT_TRUE(outcome.recipes[0].warnings.empty());
  }
}

// A file that says UTF-8 and is not: each stray byte read alone in
// Windows-1252, and told to the recipe on whose line it stands.
TEST(MasterCookXml, StrayBytesOfAFileThatSaysUtf8) {
  const Outcome outcome = read("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mx2>\n"
                               "<RcpE name=\"Caf\xE9\"/>\n<RcpE name=\"Caf\xC3\xA9\"/>\n</mx2>");
  ASSERT_EQ(outcome.recipes.size(), 2u);
  EXPECT_EQ(outcome.recipes[0].title, "Caf\xC3\xA9");
  ASSERT_EQ(outcome.recipes[0].warnings.size(), 1u);
  EXPECT_EQ(outcome.recipes[0].warnings[0].line, 3u);
  EXPECT_EQ(outcome.recipes[1].title, "Caf\xC3\xA9");
  EXPECT_TRUE(outcome.recipes[1].warnings.empty());
}

// An entity that names a file is never read: the reference is warned of
// at its line, and the file's content appears nowhere.
TEST(MasterCookXml, ExternalEntityNeverRead) {
  const std::string secret = ::testing::TempDir() + "mx2_secret.txt";
  std::ofstream(secret) << "SECRET-TEXT";
  const Outcome outcome = read(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE mx2 [\n<!ENTITY leak SYSTEM \"file://" + secret +
      "\">\n<!ENTITY own \"kept\">\n]>\n<mx2>\n<RcpE name=\"Leak\">\n"
      "<DirS><DirT>Stir &leak; &own;.</DirT></DirS>\n</RcpE>\n</mx2>\n");
  std::remove(secret.c_str());
  ASSERT_EQ(outcome.recipes.size(), 1u);
  const ImportedRecipe& recipe = outcome.recipes[0];
  ASSERT_EQ(recipe.method.size(), 1u);
  EXPECT_EQ(recipe.method[0].text, "Stir kept.");
  ASSERT_EQ(recipe.warnings.size(), 1u);
  EXPECT_EQ(recipe.warnings[0].line, 8u);
  EXPECT_NE(recipe.warnings[0].what.find("&leak;"), std::string::npos);
  for (const std::string& problem : outcome.problems) EXPECT_EQ(problem.find("SECRET"), std::string::npos);
}

// What has no place is told with its line; a recipe without a name, a
// stray element and a file of no recipes are problems of the file.
TEST(MasterCookXml, WhatCannotBeCarriedOverIsTold) {
  const Outcome outcome = read(file_of(
      "<RcpE name=\"One\">\n<Zork>x</Zork>\n<CatS><Odd/></CatS>\n<Serv qty=\"2\" per=\"plate\"/>\n</RcpE>\n"
      "<RcpE>\n<DirS><DirT>Eat.</DirT></DirS>\n</RcpE>\n<Stray/>\n"));
  ASSERT_EQ(outcome.recipes.size(), 1u);
  const std::vector<ImportWarning>& warnings = outcome.recipes[0].warnings;
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0].line, 5u);
  EXPECT_EQ(warnings[0].what, "<Zork> has no place in the recipe: it is left out");
  EXPECT_EQ(warnings[1].line, 6u);
  EXPECT_EQ(warnings[2].line, 7u);
  EXPECT_EQ(warnings[2].what, "<Serv> per=\"plate\" has no place in the recipe: it is left out");
  EXPECT_EQ(outcome.recipes[0].yield, "2");
  EXPECT_EQ(outcome.problems, (std::vector<std::string>{"IN.MX2:9: a recipe without a name",
                                                        "IN.MX2:12: <Stray> is not a recipe: it is left out"}));
  EXPECT_EQ(read(file_of("<Summ/>")).problems,
            (std::vector<std::string>{"IN.MX2: holds no recipe: its <mx2> holds no <RcpE>"}));
}

// A file cut off is read as far as it goes: the recipe it ends inside
// is kept with what it holds, said to be cut off, and the fault told.
TEST(MasterCookXml, FileCutOffReadAsFarAsItGoes) {
  const Outcome outcome = read(kHead +
                               "<RcpE name=\"One\"><DirS><DirT>Eat.</DirT></DirS></RcpE>\n"
                               "<RcpE name=\"Two\">\n<IngR name=\"rice\"/>\n<DirS><DirT>Boil");
  ASSERT_EQ(outcome.recipes.size(), 2u);
  EXPECT_TRUE(outcome.recipes[0].warnings.empty());
  const ImportedRecipe& cut = outcome.recipes[1];
  EXPECT_EQ(cut.title, "Two");
  ASSERT_EQ(cut.ingredients.size(), 1u);
  ASSERT_EQ(cut.warnings.size(), 1u);
  EXPECT_EQ(cut.warnings[0].line, 5u);
  EXPECT_EQ(cut.warnings[0].what, "the file ends inside the recipe: it may be cut off");
  EXPECT_FALSE(outcome.problems.empty());
}

}  // namespace
