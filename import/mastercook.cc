// The MasterCook reader.
#include "import/mastercook.h"

#include <vector>

#include "import/mastercook_fields.h"
#include "import/text_fields.h"

namespace {

// The tests of a line's kind take it trimmed.
bool is_ruler(std::string_view line) {
  // Solid dashes are no ruler: two adjacent blanks are needed, and as the line comes trimmed they
  // can only lie between two dash groups. A "- - -" line already fails the first test.
  return line.starts_with("--------") && line.find_first_not_of("- ") == std::string_view::npos &&
         line.find("  ") != std::string_view::npos;
}

bool is_separator(std::string_view line) {
  return line.starts_with("- - - -") && line.find_first_not_of("- ") == std::string_view::npos;
}

// Columns split by two or more blanks ("Soups      Vegetables").
std::vector<std::string> columns_of(std::string_view text) {
  // The text is trimmed again on each turn, so it never begins with the blanks that split columns:
  // each pass takes at least one character and the loop ends. "Main Dish   Soups" gives "Main
  // Dish" and "Soups", since a single blank stays inside a name.
  std::vector<std::string> found;
  while (!(text = trim(text)).empty()) {
    std::size_t end = text.find("  ");
    found.emplace_back(trim(text.substr(0, end)));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  return found;
}

// Blanks may stand between key and colon, as in "Serving Size  : 4". Text that merely opens with
// the key's words, such as "NOTES on leeks", is refused because no colon comes next.
bool starts_with_key(std::string_view line, std::string_view key) {
  if (!line.starts_with(key)) return false;
  line.remove_prefix(key.size());
  return trim(line).starts_with(':');
}

std::string_view after_colon(std::string_view line) {
  const std::size_t colon = line.find(':');
  return colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
}

// The column titles above the ruler.
bool is_table_title(std::string_view line) {
  return line.find("Amount") != std::string_view::npos && line.find("Measure") != std::string_view::npos &&
         line.find("Ingredient") != std::string_view::npos;
}

// The name of a MasterCook 5 trailer field that `line` opens ("Source",
// "S(Internet Address)", "T(Cook)"), or nothing.
std::optional<std::string> trailer_key(std::string_view line) {
  // Only the text before the first colon is compared, and in full, so a sentence that has a colon
  // further on is not taken for a field.
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view key = trim(line.substr(0, colon));
  for (std::string_view known : {"Description", "Source", "Yield", "Start to Finish Time"})
    if (key == known) return std::string(key);
  if ((key.starts_with("S(") || key.starts_with("T(")) && key.ends_with(')')) return std::string(key);
  return std::nullopt;
}

// A trailer's value without the quotes MasterCook 5 writes around it.
std::string unquoted(std::string_view value) {
  value = trim(value);
  // The size test keeps a lone quote, which is both front and back, from making size() - 2 wrap
  // around.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return squeezed(trim(value));
}

// Puts a trailer field's value where it belongs.
void place_trailer(ImportedRecipe& recipe, std::string_view key, std::string value) {
  // Several descriptions are joined as paragraphs, and several sources by commas, after any name
  // that "Recipe By" has already put there.
  if (key == "Description") {
    recipe.description += (recipe.description.empty() ? "" : "\n\n") + value;
  } else if (key == "Yield") {
    set_field(recipe, recipe.yield, std::move(value), "Yield");
  } else if (key == "Start to Finish Time") {
    set_field(recipe, recipe.total_time, clock_time(value), "Time");
  } else if (key.starts_with("S(") || key == "Source") {
    // Tested before "Prep" and "Cook", so that an "S(...)" key holding either word is still a
    // source and not a time.
    recipe.source += (recipe.source.empty() ? "" : ", ") + value;
  } else if (contains_ignoring_case(key, "Prep")) {
    set_field(recipe, recipe.prep_time, clock_time(value), "Time");
  } else if (contains_ignoring_case(key, "Cook")) {
    set_field(recipe, recipe.cook_time, clock_time(value), "Time");
  } else {
    // Drops "T(" and ")": for "T(Chill)", 8 characters long, substr(2, 5) leaves "Chill".
    add_extra(recipe, "Time", std::string(key.substr(2, key.size() - 3)) + ": " + clock_time(value));
  }
}

}  // namespace

// Every line is asked whether it begins a recipe: one that ends in a
// character that is neither a star nor a blank, nearly all of them, is
// told at that character.
bool is_mastercook_header(std::string_view line) {
  if (line.empty() || (static_cast<unsigned char>(line.back()) > ' ' && line.back() != '*')) return false;
  line = trim(line);
  if (!line.starts_with('*') || !line.ends_with('*')) return false;
  // Only the beginning is compared, which lets "MasterCook II" through. For a line of a single
  // star size() - 2 wraps around, but substr clips the count and the empty text matches neither
  // form.
  return squeezed(line.substr(1, line.size() - 2)).starts_with(" Exported from MasterCook") ||
         squeezed(line.substr(1, line.size() - 2)).starts_with("Exported from MasterCook");
}

MasterCookReader::MasterCookReader(std::string origin, std::string_view) {
  recipe_.origin = std::move(origin);
}

bool MasterCookReader::feed(std::size_t number, std::string_view line) {
  // Both forms are kept: the trimmed one tells what the line is, while the table needs the
  // untouched one, whose offsets match the ruler's.
  const std::string_view text = trim(line);
  if (!text.empty()) last_line_ = number;
  switch (part_) {
    case Part::kTitle:
      if (!text.empty()) {
        recipe_.title = squeezed(text);
        part_ = Part::kFields;
      }
      break;
    case Part::kFields:
      take_field(line, text);
      break;
    case Part::kTable:
      take_table_line(line, text);
      break;
    case Part::kMethod:
    case Part::kNotes:
      take_text(text);
      break;
  }
  // The method that follows the fields with no blank line stays unclosed.
  if (text.empty()) unclosed_ = false;
  else if (part_ == Part::kFields || part_ == Part::kTable) unclosed_ = true;
  return false;
}

void MasterCookReader::take_field(std::string_view line, std::string_view text) {
  // The ruler is looked for first, or it would be read as one more line of categories. It is
  // passed untrimmed because its offsets are later applied to untrimmed lines.
  if (is_ruler(text)) return begin_table(line);
  if (text.empty()) {
    in_categories_ = false;
    return;
  }
  if (starts_with_key(text, "Recipe By")) {
    recipe_.source = std::string(trim(after_colon(text)));
  } else if (starts_with_key(text, "Serving Size")) {
    // For "Serving Size  : 4     Preparation Time :0:45" the yield is cut before "Preparation
    // Time", giving "4", and the time is what follows the next colon, "0:45". Without that second
    // key, prep is npos and the whole rest is the yield.
    std::string_view rest = after_colon(text);
    const std::size_t prep = rest.find("Preparation Time");
    recipe_.yield = std::string(trim(rest.substr(0, prep)));
    // A yield of "0", like a time of "0:00" below, counts as not given.
    if (recipe_.yield == "0") recipe_.yield.clear();
    if (prep != std::string_view::npos) recipe_.prep_time = clock_time(after_colon(rest.substr(prep)));
    if (recipe_.prep_time == "0:00") recipe_.prep_time.clear();
  } else if (starts_with_key(text, "Categories")) {
    in_categories_ = true;
    for (std::string& category : columns_of(after_colon(text))) recipe_.categories.push_back(category);
  } else if (in_categories_) {
    for (std::string& category : columns_of(text)) recipe_.categories.push_back(category);
  } else if (!is_table_title(text)) {
    // A recipe with no ingredient table: its method follows the fields.
    part_ = Part::kMethod;
    // This line is already the method's first, so it is handed on rather than lost.
    take_text(text);
  }
}

void MasterCookReader::begin_table(std::string_view ruler) {
  // The ruler's dash groups are the columns: amount, measure, ingredient.
  std::vector<std::size_t> starts;
  // A ruler indented by two blanks, with groups of 8 and 12 dashes two blanks apart, gives the
  // starts 2, 12 and 26: measures begin at 12 and ingredients at 26.
  for (std::size_t i = 0; i < ruler.size(); ++i)
    if (ruler[i] == '-' && (i == 0 || ruler[i - 1] == ' ')) starts.push_back(i);
  if (starts.size() < 3) return;
  measure_at_ = starts[1];
  ingredient_at_ = starts[2];
  part_ = Part::kTable;
}
void MasterCookReader::take_table_line(std::string_view line, std::string_view text) {
  if (text.empty()) {
    // Blank lines between the ruler and the first ingredient are passed over; the first one after
    // an ingredient ends the table.
    if (!recipe_.ingredients.empty()) part_ = Part::kMethod;
    return;
  }
  // The columns, trimmed; squeezed as they are written into the
  // ingredient, which is made where it stands in the list.
  auto field = [&](std::size_t from, std::size_t to) {
    // A line may end before a column begins, and substr would throw for a start beyond the end.
    return from < line.size() ? trim(line.substr(from, to - from)) : std::string_view();
  };
  const std::string_view amount = field(0, measure_at_);
  const std::string_view measure = field(measure_at_, ingredient_at_);
  const std::string_view item = field(ingredient_at_, std::string_view::npos);
  // More than six characters means there is something between the stars: "***STOCK***" becomes the
  // heading "STOCK", while "******" stays an ordinary item.
  if (amount.empty() && measure.empty() && item.size() > 6 && item.starts_with("***") && item.ends_with("***")) {
    const std::string heading = squeezed(item);
    recipe_.ingredients.push_back(
        {true, "", squeezed(trim(std::string_view(heading).substr(3, heading.size() - 6)))});
    return;
  }
  if (item.empty() && amount.empty() && measure.empty()) return;
  IngredientLine& ingredient = recipe_.ingredients.emplace_back();
  append_squeezed(ingredient.amount, amount);
  if (!amount.empty() && !measure.empty()) ingredient.amount.push_back(' ');
  append_squeezed(ingredient.amount, measure);
  append_squeezed(ingredient.text, item);
  // Only the first " -- " is replaced: "leeks -- sliced" becomes "leeks, sliced".
  const std::size_t dashes = ingredient.text.find(" -- ");
  if (dashes != std::string::npos) ingredient.text.replace(dashes, 4, ", ");
}

void MasterCookReader::take_text(std::string_view text) {
  // Trailers see every line first, because blank lines, separators and "NOTES" also end a value
  // still being read.
  if (take_trailer(text)) return;
  if (is_separator(text)) {
    // The paragraph must be closed before part_ changes, since end_paragraph files it under the
    // method or the notes by part_.
    end_paragraph();
    part_ = Part::kNotes;
    return;
  }
  if (starts_with_key(text, "NOTES")) {
    end_paragraph();
    part_ = Part::kNotes;
    text = trim(after_colon(text));
  }
  // A numbered step begins its own paragraph even with no blank line before it.
  if (text.empty() || is_numbered_step(text)) end_paragraph();
  if (text.empty()) return;
  if (!paragraph_.empty()) paragraph_ += ' ';
  append_squeezed(paragraph_, text);
}

// A trailer field's line, or a line of its value; false for any other.
bool MasterCookReader::take_trailer(std::string_view text) {
  std::optional<std::string> key = trailer_key(text);
  // Any other line goes on with an open value, so one wrapped over several lines is joined by
  // blanks.
  const bool ends_value =
      key || text.empty() || is_separator(text) || starts_with_key(text, "NOTES");
  if (trailer_ && !ends_value) {
    if (!trailer_value_.empty()) trailer_value_.push_back(' ');
    append_squeezed(trailer_value_, text);
    return true;
  }
  end_trailer();
  if (!key) return false;
  end_paragraph();
  trailer_ = std::move(key);
  // With nothing after the colon the field stays open, and the lines below supply its value.
  trailer_value_ = squeezed(trim(after_colon(text)));
  // A value on the field's own line is all of it.
  if (!trailer_value_.empty()) end_trailer();
  return true;
}

// Does no harm when no field is open, so callers need not check. A field whose value is empty is
// dropped.
void MasterCookReader::end_trailer() {
  std::string value = unquoted(trailer_value_);
  if (trailer_ && !value.empty()) place_trailer(recipe_, *trailer_, std::move(value));
  trailer_.reset();
  trailer_value_.clear();
}

void MasterCookReader::end_paragraph() {
  if (paragraph_.empty()) return;
  if (part_ == Part::kNotes)
    notes_.push_back(paragraph_);
  else
    recipe_.method.push_back({false, paragraph_});
  paragraph_.clear();
}

// Text still being gathered is filed first, as no blank line need follow the last paragraph or
// value. The recipe is moved out at the end, so this can be called only once.
ReadRecipe MasterCookReader::finish(RecipeEnd end) {
  end_trailer();
  end_paragraph();
  if (!notes_.empty()) recipe_.extras.push_back({"Notes", notes_});
  if (part_ == Part::kFields) {
    recipe_.warnings.push_back(
        {last_line_, "the recipe ends before its ingredient table and method: it may be cut off"});
  } else if (end == RecipeEnd::kEndOfInput && (part_ == Part::kTable || unclosed_)) {
    // Outside the table, unclosed_ is still set only when the method ran straight on from the
    // fields without a blank line.
    const char* where = part_ == Part::kTable ? "ingredient table" : "fields";
    recipe_.warnings.push_back(
        {last_line_, std::string("the file ends inside the recipe's ") + where + ": it may be cut off"});
  }
  return {std::move(recipe_), ""};
}
