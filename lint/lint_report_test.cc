// The report's three forms hold the same findings, and the JSON ones read
// back as JSON: a SARIF 2.1.0 log with what code-scanning services need.
#include "lint/lint_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef TREVANO_HAVE_NLOHMANN_JSON
#include <nlohmann/json.hpp>
#endif

#include "translate/recipe_rules.h"

namespace {

// Two findings of a file whose name holds a quote and a byte that is not
// UTF-8: an error with a column, and one with a note.
const std::vector<RecipeFinding> kFindings = {
    {"in \"x\"/P\xe9.REC", {Level::kError, "recipe title cannot contain spaces", 4, 6, "title-space"}, {}},
    {"in \"x\"/P\xe9.REC",
     {Level::kError, "mandatory section not present or incomplete", 9, 0, "missing-section"},
     {{Level::kNote, "not given, or not followed by its line: .SHORTDESC", 9, 0, ""}}},
};

// Takes a report through its whole life, from opening to finish(), and joins the parts handed to
// `out`, so the tests see the text as one piece.
std::string report_of(ReportFormat format, bool color = false,
                      const std::vector<RecipeFinding>& findings = kFindings) {
  std::string text;
  LintReport report(format, color, [&](std::string_view part) { text += part; });
  for (const RecipeFinding& finding : findings) report.add(finding);
  report.finish();
  return text;
}

TEST(LintReport, GccFormEndsInTheRuleAndColoursOnlyWhenAsked) {
  const std::string plain = report_of(ReportFormat::kGcc);
  // The second finding and its note have column 0, so their places end at the line number. The
  // name's byte 0xE9 comes out as the four characters \xe9.
  EXPECT_EQ(plain,
            "in \"x\"/P\\xe9.REC:4:6: error: recipe title cannot contain spaces [title-space]\n"
            "in \"x\"/P\\xe9.REC:9: error: mandatory section not present or incomplete "
            "[missing-section]\n"
            "in \"x\"/P\\xe9.REC:9: note: not given, or not followed by its line: .SHORTDESC\n");
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  const std::string colored = report_of(ReportFormat::kGcc, true);
  // The colour covers the level's word and its colon, and is reset before the message.
  EXPECT_NE(colored.find("\x1b[1;31merror:\x1b[0m recipe title"), std::string::npos) << colored;
  EXPECT_NE(colored.find("\x1b[1;36mnote:\x1b[0m"), std::string::npos) << colored;
}

TEST(LintReport, UriOfAPathKeepsItsSlashes) {
  EXPECT_EQ(relative_uri("recipes/PIE.REC"), "recipes/PIE.REC");
  // Each byte is escaped by itself, so the two UTF-8 bytes of one letter give "%C3%A8", and a "%"
  // already in the path becomes "%25".
  EXPECT_EQ(relative_uri("my recipes/cr\xc3\xa8me%.REC"), "my%20recipes/cr%C3%A8me%25.REC");
}

#ifdef TREVANO_HAVE_NLOHMANN_JSON
using nlohmann::json;

TEST(LintReport, JsonHoldsTheFindingsOfTheGccForm) {
  const json report = json::parse(report_of(ReportFormat::kJson));
  ASSERT_TRUE(report.is_array());
  // An ASSERT, because the lines below index the array, and a const json must not be indexed past
  // its end.
  ASSERT_EQ(report.size(), 2u);
  // Once parsed, the name holds a backslash followed by "xe9", the same text as the GCC form
  // shows.
  EXPECT_EQ(report[0]["file"], "in \"x\"/P\\xe9.REC");
  EXPECT_EQ(report[0]["line"], 4);
  EXPECT_EQ(report[0]["column"], 6);
  EXPECT_EQ(report[0]["severity"], "error");
  EXPECT_EQ(report[0]["rule"], "title-space");
  EXPECT_EQ(report[0]["message"], "recipe title cannot contain spaces");
  EXPECT_TRUE(report[1]["column"].is_null());
  EXPECT_EQ(report[1]["notes"][0]["message"], "not given, or not followed by its line: .SHORTDESC");
  // With no findings the opening and the closing alone must still parse, as an empty array.
  EXPECT_EQ(json::parse(report_of(ReportFormat::kJson, false, {})), json::array());
}

TEST(LintReport, SarifIsA210LogWithRulesAndResults) {
  const json log = json::parse(report_of(ReportFormat::kSarif));
  EXPECT_NE(log["$schema"].get<std::string>().find("sarif-2.1.0"), std::string::npos);
  EXPECT_EQ(log["version"], "2.1.0");
  const json& run = log["runs"][0];
  EXPECT_EQ(run["tool"]["driver"]["name"], "trevano-lint");
  const json& rules = run["tool"]["driver"]["rules"];
  // The log lists the whole rule table in its own order, not just the rules that were broken. The
  // sizes must agree before the loop indexes both.
  ASSERT_EQ(rules.size(), std::size(kRecipeRules));
  for (std::size_t i = 0; i < rules.size(); ++i) {
    EXPECT_EQ(rules[i]["id"], kRecipeRules[i].name);
    EXPECT_EQ(rules[i]["shortDescription"]["text"], kRecipeRules[i].summary);
  }
  const json& results = run["results"];
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]["ruleId"], "title-space");
  EXPECT_EQ(results[0]["level"], "error");
  EXPECT_EQ(results[0]["message"]["text"], "recipe title cannot contain spaces");
  const json& location = results[0]["locations"][0]["physicalLocation"];
  // Here the raw byte is encoded, as %E9, where the JSON form's "file" has its printable spelling.
  EXPECT_EQ(location["artifactLocation"]["uri"], "in%20%22x%22/P%E9.REC");
  EXPECT_EQ(location["region"]["startLine"], 4);
  EXPECT_EQ(location["region"]["startColumn"], 6);
  // Asked with contains(), since operator[] on a const json needs the key to be there.
  EXPECT_FALSE(results[1]["locations"][0]["physicalLocation"]["region"].contains("startColumn"));
  EXPECT_EQ(results[1]["relatedLocations"][0]["message"]["text"],
            "not given, or not followed by its line: .SHORTDESC");
  EXPECT_TRUE(json::parse(report_of(ReportFormat::kSarif, false, {}))["runs"][0]["results"].empty());
}
#else
// Bears the same name as the test in the other branch, so a build without the library reports it
// as skipped instead of silently leaving it out.
TEST(LintReport, JsonHoldsTheFindingsOfTheGccForm) {
  GTEST_SKIP() << "nlohmann-json is not installed (Debian: nlohmann-json3-dev)";
}
#endif

}  // namespace
