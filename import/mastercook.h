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
// The ingredient table's columns are those of its dashed ruler; a recipe
// may have none. The text after " -- " is the ingredient's preparation.
// Free text after the table (or after the fields, when there is none) is
// the method, in paragraphs apart by blank lines; "NOTES :" begins the
// notes, and a line of "- - -" ends the method too. MasterCook 5 adds
// trailer fields, each with its value after it or on the lines below:
//
//   Description:
//     "A light soup."
//   Source:
//     "The Soup Book"
//   S(Internet Address):
//     "www.example.com"
//   Yield:
//     "4 bowls"
//   Start to Finish Time:
//     "1:00"
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/format_reader.h"

bool is_mastercook_header(std::string_view line);

class MasterCookReader : public TextRecipeReader {
 public:
  // `origin` names the header's place ("FILE:LINE").
  MasterCookReader(std::string origin, std::string_view header);

  bool feed(std::size_t number, std::string_view line) override;
  ReadRecipe finish(RecipeEnd end) override;

 private:
  enum class Part { kTitle, kFields, kTable, kMethod, kNotes };
  // A line is taken trimmed (`text`), and as it is where its columns
  // count.
  void take_field(std::string_view line, std::string_view text);
  void begin_table(std::string_view ruler);
  void take_table_line(std::string_view line, std::string_view text);
  void take_text(std::string_view text);
  bool take_trailer(std::string_view text);
  void end_trailer();
  void end_paragraph();

  ImportedRecipe recipe_;
  Part part_ = Part::kTitle;
  std::size_t last_line_ = 0;  // the last line read that holds text
  // Whether the lines read since the last blank one began in the fields
  // or the ingredient table, which a blank line ends: a file that ends
  // there has cut the recipe off.
  bool unclosed_ = false;
  bool in_categories_ = false;
  std::size_t measure_at_ = 0, ingredient_at_ = 0;  // the ruler's columns
  std::string paragraph_;
  std::vector<std::string> notes_;
  // The trailer field whose value is being read, and the value so far.
  std::optional<std::string> trailer_;
  std::string trailer_value_;
};
