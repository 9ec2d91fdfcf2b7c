#include "import/written_check.h"

#include <gtest/gtest.h>

namespace {

const PageHeader kPie{true, "PIE", "DS", "A tart one"};
const std::string kHead = ".TYPE\nDS\n.TITLE\nPIE\n.SHORTDESC\nA tart one\n";

}  // namespace

// Each way a written recipe can fail to give what it was meant to, and
// the pages that give it, however long their lines.
TEST(WrittenCheck, FindsWhatThePageDoesNotGive) {
  const std::string megabyte(1 << 20, 'x');
  struct Case {
    const char* name;
    std::string source;
    PageHeader header;
    std::vector<std::string> headings;
    std::string fault;
  } cases[] = {
      {"as meant", kHead + ".FILLING\nApples.\n.CRUST\nFlour.\n", kPie, {"FILLING", "CRUST"}, ""},
      {"a long plain line", kHead + ".FILLING\n" + megabyte + "\n", kPie, {"FILLING"}, ""},
      {"a long tab tail", kHead + "1 cup{IG}" + megabyte + "\n", kPie, {}, ""},
      // A heading that would read as a directive is written after a blank.
      {"a heading after a blank", kHead + ". TYPE\n", kPie, {"TYPE"}, ""},
      // An underscore struck over itself reads as bold or as underlined.
      {"underscores struck", ".TYPE\nDS\n.TITLE\n_PIE_\n.SHORTDESC\nA tart one\n.__A_\n",
       {true, "_PIE_", "DS", "A tart one"}, {"__A_"}, ""},
      {"a fault", kHead + "Bake \\IT{well.\n", kPie, {},
       "the recipe written would not build cleanly: line 7: "},
      {"another title", kHead, {true, "TART", "DS", "A tart one"}, {},
       "the recipe written does not give the header block meant"},
      {"another description", kHead, {true, "PIE", "DS", "A sweet one"}, {},
       "the recipe written does not give the header block meant"},
      {"no header block", "Apples.\n", kPie, {},
       "the recipe written would not build cleanly: line 1: "},
      {"a heading missing", kHead + "Apples.\n", kPie, {"FILLING"},
       "the recipe written does not give the headings meant"},
      {"a heading not meant", kHead + ".FILLING\n", kPie, {},
       "the recipe written does not give the headings meant"},
      {"headings out of order", kHead + ".CRUST\n.FILLING\n", kPie, {"FILLING", "CRUST"},
       "the recipe written does not give the headings meant"},
      // Cut where the check stops keeping it, and bold all the way there.
      {"a heading longer than any meant", kHead + "." + megabyte + "\n", kPie, {},
       "the recipe written does not give the headings meant"},
  };
  for (const Case& c : cases) {
    const std::string fault = check_written(c.source, c.header, c.headings);
    if (c.fault.empty())
      EXPECT_EQ(fault, "") << c.name;
    else
      EXPECT_TRUE(fault.starts_with(c.fault)) << c.name << ": " << fault;
  }
}
