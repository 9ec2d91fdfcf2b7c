// MasterCook text exports: many recipes a file, each opening with a line
// "* Exported from MasterCook *" (blanks may vary, "MasterCook II" too).
//
//                        * Exported from  MasterCook  *
//
//                                Leek Soup
//
//   Recipe By     : A. Cook
//   Serving Size  : 4     Preparation Time :0:45
//   Categories    : Soups                            Vegetables
//                   Winter
//
//     Amount  Measure       Ingredient -- Preparation Method
//   --------  ------------  --------------------------------
//          3  large         leeks -- sliced
//                           ***STOCK***
//          1  litre         water
//
//   Soften the leeks in the butter ...
//
//   NOTES : Good the next day.
//                      - - - - - - - - - - - - - - - - - -
//
// The ingredient table's columns are those of its dashed ruler. The text
// after " -- " is the ingredient's preparation. Free text after the table
// is the method; "NOTES :" begins the notes, and a line of "- - -" ends the
// method too.
#pragma once

#include <string>
#include <string_view>

#include "import/imported_recipe.h"

bool is_mastercook_header(std::string_view line);

class MasterCookParser {
 public:
  explicit MasterCookParser(std::string origin);

  // Takes the next line (UTF-8, line end removed).
  void feed(std::string_view line);
  // The recipe read; `whole` says whether it reached its ingredient table.
  ImportedRecipe finish(bool& whole);

 private:
  enum class Part { kTitle, kFields, kTable, kMethod, kNotes };
  void take_field(std::string_view line);
  void take_table_line(std::string_view line);
  void take_text(std::string_view line);
  void end_paragraph();

  ImportedRecipe recipe_;
  Part part_ = Part::kTitle;
  bool in_categories_ = false;
  bool ruler_seen_ = false;
  std::size_t measure_at_ = 0, ingredient_at_ = 0;  // the ruler's columns
  std::string paragraph_;
  std::vector<std::string> notes_;
};
