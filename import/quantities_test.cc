/*
 * Checks the quantity functions with tables of inputs and expected results, one table for each
 * test. A loop passes each row to the function under test and compares by content; a mismatch
 * prints the row's input and the loop goes on, so one run shows every failing row.
 */
#include "import/quantities.h"

#include <gtest/gtest.h>

namespace {

TEST(Quantities, AmountAndUnitFromTheFrontOfAnIngredient) {
  struct Case {
    const char* text;
    const char* amount;
    const char* rest;
  };
  for (const Case& c : {Case{"1 \u00BD cups flour, sifted", "1 1/2 cups", "flour, sifted"},
                        Case{"1\u00BD cups flour", "1 1/2 cups", "flour"},
                        Case{"2 eggs", "2", "eggs"},
                        Case{"2.5 kg potatoes", "2.5 kg", "potatoes"},
                        Case{".5 cup cream", ".5 cup", "cream"},
                        Case{"2-3 tbsp oil", "2-3 tbsp", "oil"},
                        Case{"2 to 3 Cloves garlic", "2 to 3 Cloves", "garlic"},
                        Case{"1\u20444 tsp salt", "1/4 tsp", "salt"},
                        Case{"\u2153 cup milk", "1/3 cup", "milk"},
                        Case{"1 gallon milk", "1 gallon", "milk"},
                        Case{"3 great apples", "3", "great apples"},
                        Case{"2 cups apples, in \u00BD-inch dice", "2 cups", "apples, in 1/2-inch dice"},
                        Case{"1 cr\u00E8me fra\u00EEche, \u2153 of it", "1", "cr\u00E8me fra\u00EEche, 1/3 of it"},
                        Case{"salt to taste", "", "salt to taste"},
                        Case{"", "", ""}}) {
    AmountAndText split = split_amount(c.text);
    EXPECT_EQ(split.amount, c.amount) << c.text;
    EXPECT_EQ(split.text, c.rest) << c.text;
  }
}

TEST(Quantities, DurationsAsAPersonWritesThem) {
  struct Case {
    const char* iso;
    // nullopt means the duration is refused, which differs from an empty string.
    std::optional<std::string> readable;
  };
  // Units carry upwards and zero parts are dropped, but a total of zero gives nothing. 123456789 s
  // is 1428 days (123379200 s) with 77589 s left: 21 h, 33 min and 9 s.
  for (const Case& c : {Case{"PT20M", "20 min"}, Case{"PT120M", "2 h"}, Case{"P0DT0H15M", "15 min"},
                        Case{"P0Y0M0DT0H15M0S", "15 min"}, Case{"PT0D4H45M", "4 h 45 min"},
                        Case{"P1DT2H", "1 day 2 h"}, Case{"PT1H30M", "1 h 30 min"},
                        Case{"PT", std::nullopt}, Case{"", std::nullopt}, Case{"-PT5M", std::nullopt},
                        Case{"about an hour", std::nullopt}, Case{"PT.5H", std::nullopt},
                        Case{"PT0M", std::nullopt}, Case{"PT30S", "30 s"}, Case{"PT1M30S", "1 min 30 s"},
                        Case{"PT90S", "1 min 30 s"}, Case{"PT1.5H", "1 h 30 min"}, Case{"PT007M", "7 min"},
                        Case{"PT123456789S", "1428 days 21 h 33 min 9 s"}})
    EXPECT_EQ(readable_duration(c.iso), c.readable) << c.iso;
}

TEST(Quantities, MealMasterUnitCodesWrittenOutInEitherCase) {
  struct Case {
    const char* code;
    std::optional<std::string> unit;
  };
  // Case matters only for the single letter T, so it has to be told apart before any folding of
  // case; "TS" is still "tsp".
  for (const Case& c : {Case{"tb", "tbsp"}, Case{"c", "cup"}, Case{"lg", "large"}, Case{"C", "cup"},
                        Case{"Lb", "lb"}, Case{"OZ", "oz"}, Case{"T", "tbsp"}, Case{"t", "tsp"},
                        Case{"TS", "tsp"}, Case{"zz", std::nullopt}})
    EXPECT_EQ(mealmaster_unit(c.code), c.unit) << c.code;
}

}  // namespace
