// MealMaster, the DOS-era recipe exchange format: many recipes a file, each
// between a header line ("MMMMM----- Recipe via Meal-Master", or with ten
// dashes, or another program's "----- ... [Meal-Master Export Format]")
// and an end line ("MMMMM", or five dashes or more, at the header's
// column), with text before and between them that is no recipe.
//
//   MMMMM----- Recipe via Meal-Master (tm) v8.05
//
//        Title: Apple Crumble
//   Categories: Desserts, Fruit
//        Yield: 6 servings
//
//     1 1/2 c  Flour                            1 ts Cinnamon
//       1/2 C  Butter, cold
//              -cut in pieces
//   MMMMM--------------------TOPPING-----------------------
//         4 lg Apples
//
//     1. Rub the butter into the flour ...
//
//     2. Bake ...
//   ~----------------------------------
//     A note.
//   MMMMM
//
// An ingredient line is read by its fields' shape, counted in characters:
// the amount right-aligned in columns 1 to 7 (a number, fraction, mixed
// number or range), a unit code of one or two letters in either case in 9
// and 10, the ingredient from 12, as long as it runs. A second amount and
// unit field after a gap of two blanks, at column 36 or further right (41,
// less what an exporter that pads by UTF-8 bytes shifts it), makes it a
// two-column line. A block of the list is read once it ends, down the left
// column, then the right: the column that its right fields stand at holds
// the right column on each of its lines, with no amount (a unit alone, or
// text alone) or where the left text runs up to it. A second field's shape
// that no line tells a right column of is kept in the text, with a
// warning. A text that begins with "-" goes on with the ingredient above
// it in its column; at the top of the right column, with the left
// column's last. Group headings ("MMMMM-----SAUCE-----", "-----SAUCE-----")
// stand in the ingredients or where the directions begin, and a line with
// no amount that ends in ":" ("Frosting:") is one, in either column. The
// directions are paragraphs apart by blank lines, 0x14 marks or numbered
// steps; a "~-----" line parts two of them. A line with an ingredient's
// layout where a paragraph of the directions would begin opens a further
// group of the list.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/format_reader.h"

// Whether a line opens a MealMaster recipe.
bool is_mealmaster_header(std::string_view line);

// Reads one recipe, a line at a time.
class MealMasterReader : public TextRecipeReader {
 public:
  // `origin` names the header's place ("FILE:LINE").
  MealMasterReader(std::string origin, std::string_view header);

  bool feed(std::size_t number, std::string_view line) override;
  ReadRecipe finish(RecipeEnd end) override;

 private:
  enum class Part { kFields, kIngredients, kDirections };
  // Each line is taken as it is and trimmed (`text`).
  void take_field(std::size_t number, std::string_view line, std::string_view text);
  void take_ingredient_line(std::size_t number, std::string_view line, std::string_view text);
  void take_heading(std::string heading);
  void end_ingredient_group();
  void begin_directions();
  void take_direction(std::size_t number, std::string_view line, std::string_view text);
  void resume_ingredients(std::size_t number, std::string_view line, std::string_view text);
  void end_paragraph();

  ImportedRecipe recipe_;
  bool dashes_;  // the "-----" form of the header and end line
  std::size_t indent_;  // where the header began, and so the end line
  Part part_ = Part::kFields;
  // Where a line may begin the directions: after a blank line or a
  // heading, or first in the list.
  bool directions_may_begin_ = true;
  // A line of the group being read, held until the group ends.
  struct HeldLine {
    std::size_t number = 0;
    std::string text;  // the line, or an odd line's text trimmed
    bool odd = false;  // without an ingredient's layout: kept as text
    std::optional<std::size_t> right_at;  // the right field it has after a gap
  };
  // The group's lines, in held_'s first held_count_, whose room is kept
  // from group to group; the columns of their own right fields.
  std::vector<HeldLine> held_;
  std::size_t held_count_ = 0;
  std::vector<std::size_t> right_columns_;
  // A heading of the list or of the directions, as what follows will tell.
  std::optional<std::string> heading_;
  std::string paragraph_;  // the paragraph being joined, its room kept from one to the next
  // Where a line's characters start, room kept from line to line.
  std::vector<std::size_t> character_starts_;
};
