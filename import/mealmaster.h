// MealMaster, the DOS-era recipe exchange format: many recipes a file, each
// between a header line ("MMMMM----- Recipe via Meal-Master", or with ten
// dashes) and an end line ("MMMMM", or "-----"), with text before and
// between them that is no recipe.
//
//   MMMMM----- Recipe via Meal-Master (tm) v8.05
//
//        Title: Apple Crumble
//   Categories: Desserts, Fruit
//        Yield: 6 servings
//
//         1 1/2 c  Flour                            1 ts Cinnamon
//           1/2 c  Butter, cold
//                  -cut in pieces
//   MMMMM--------------------TOPPING-----------------------
//             4 lg  Apples
//
//     Rub the butter into the flour ...
//
//   MMMMM
//
// Ingredient lines have a fixed layout: the amount in columns 1 to 7, a
// two-letter unit code in 9 and 10, the ingredient from 12; in the
// two-column layout a second such column starts at 41, and the left
// column's ingredients come before the right's. A line that begins with
// "-" in the ingredient's place goes on with the ingredient above it.
// Group headings ("MMMMM-----SAUCE-----", "-----SAUCE-----") may stand in
// the ingredients and in the directions, which are re-flowed into
// paragraphs.
#pragma once

#include <string>
#include <string_view>

#include "import/imported_recipe.h"

// Whether a line opens a MealMaster recipe.
bool is_mealmaster_header(std::string_view line);

// Reads one recipe, a line at a time (UTF-8, line ends removed).
class MealMasterParser {
 public:
  // `origin` names the header's place ("FILE:LINE").
  MealMasterParser(std::string origin, std::string_view header);

  // Takes the next line; true once the recipe's end line has come.
  bool feed(std::string_view line);
  // The recipe read (call once, after the end or when the input ends).
  ImportedRecipe finish();

 private:
  enum class Part { kFields, kIngredients, kDirections };
  void take_field(std::string_view line);
  void take_ingredient_line(std::string_view line);
  void end_ingredient_group();
  void take_direction(std::string_view line);
  void end_paragraph();

  ImportedRecipe recipe_;
  bool dashes_;  // the "-----" form of the header and end line
  Part part_ = Part::kFields;
  bool blank_before_ = false;
  std::vector<IngredientLine> left_, right_;  // the group being read
  std::string paragraph_;
};
