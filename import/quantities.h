// Amounts, units and times as recipes write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// An ingredient's free text split into its amount and unit, and the rest:
// "1 ½ cups flour, sifted" gives "1 1/2 cups" and "flour, sifted". The
// amount may be digits, a decimal, a fraction, a vulgar fraction character,
// a mixed number or a range ("2-3", "2 to 3"); the unit is one of a table
// of common units (cup, tbsp, g, ml, ...), and is kept as written. Text
// with no amount that can be read gives an empty amount.
struct AmountAndText {
  std::string amount;
  std::string text;
};
AmountAndText split_amount(std::string_view utf8);

// The unit a MealMaster code of one or two letters stands for, written
// out: "tb" and "TB" give "tbsp", "c" and "C" "cup"; "T" is "tbsp" and "t"
// "tsp". Nothing for an unknown code.
std::optional<std::string_view> mealmaster_unit(std::string_view code);

// An ISO 8601 duration as a person writes it: "PT1H30M" gives
// "1 h 30 min", "PT30S" "30 s". Nothing for what cannot be read: "PT", "", a negative or
// free text.
std::optional<std::string> readable_duration(std::string_view iso);
