// The MealMaster reader.
#include "import/mealmaster.h"

#include "import/quantities.h"
#include "import/text_fields.h"

namespace {

constexpr std::size_t kSecondColumn = 40;

// The text of a group heading ("MMMMM-----SAUCE-----", "-----SAUCE-----"),
// or nothing.
std::optional<std::string> group_heading(std::string_view line) {
  line = trim(line);
  if (line.starts_with("MMMMM")) line.remove_prefix(5);
  if (!line.starts_with("---")) return std::nullopt;
  while (line.starts_with('-')) line.remove_prefix(1);
  while (line.ends_with('-')) line.remove_suffix(1);
  line = trim(line);
  if (line.empty()) return std::nullopt;
  return std::string(line);
}

bool is_end_line(std::string_view line, bool dashes) {
  line = trim(line);
  return dashes ? line == "-----" : line == "MMMMM";
}

// An ingredient in the fixed layout: amount, unit code, text.
struct Column {
  std::string amount, unit, text;
};

std::optional<Column> parse_column(std::string_view part) {
  if (trim(part).empty()) return std::nullopt;
  auto field = [&](std::size_t from, std::size_t size) {
    return from < part.size() ? std::string(trim(part.substr(from, size))) : std::string();
  };
  Column column{field(0, 7), field(8, 2), field(11, std::string_view::npos)};
  if (column.amount.find_first_not_of("0123456789/.- ") != std::string::npos) return std::nullopt;
  if (part.size() > 7 && part[7] != ' ') return std::nullopt;
  if (part.size() > 10 && part[10] != ' ') return std::nullopt;
  if (column.unit.find_first_not_of("abcdefghijklmnopqrstuvwxyzT") != std::string::npos)
    return std::nullopt;
  if (column.text.empty() && column.amount.empty()) return std::nullopt;
  return column;
}

IngredientLine ingredient_of(const Column& column) {
  std::string amount = column.amount;
  if (!column.unit.empty()) amount += (amount.empty() ? "" : " ") + mealmaster_unit(column.unit);
  return {false, amount, column.text};
}

// Adds a column's ingredient to its list: a text that begins with "-" and
// has no amount goes on with the ingredient above.
void add(std::vector<IngredientLine>& list, const Column& column) {
  if (column.amount.empty() && column.unit.empty() && column.text.starts_with('-') &&
      !list.empty() && !list.back().is_heading) {
    std::string_view rest = trim(std::string_view(column.text).substr(1));
    list.back().text += " " + std::string(rest);
    return;
  }
  list.push_back(ingredient_of(column));
}

}  // namespace

bool is_mealmaster_header(std::string_view line) {
  line = trim(line);
  return (line.starts_with("MMMMM-----") || line.starts_with("----------")) &&
         contains_ignoring_case(line, "Meal-Master");
}

MealMasterParser::MealMasterParser(std::string origin, std::string_view header)
    : dashes_(trim(header).starts_with("-----")) {
  recipe_.origin = std::move(origin);
}

bool MealMasterParser::feed(std::string_view line) {
  if (is_end_line(line, dashes_)) {
    end_ingredient_group();
    end_paragraph();
    return true;
  }
  if (part_ == Part::kFields) {
    take_field(line);
  } else if (part_ == Part::kIngredients) {
    take_ingredient_line(line);
  } else {
    take_direction(line);
  }
  return false;
}

void MealMasterParser::take_field(std::string_view line) {
  std::string_view text = trim(line);
  if (text.empty()) {
    if (!recipe_.title.empty() && (!recipe_.categories.empty() || !recipe_.yield.empty()))
      part_ = Part::kIngredients;
    return;
  }
  const std::size_t colon = text.find(':');
  const std::string_view key = colon == std::string_view::npos ? "" : trim(text.substr(0, colon));
  const std::string_view value = colon == std::string_view::npos ? "" : trim(text.substr(colon + 1));
  if (equals_ignoring_case(key, "Title")) {
    recipe_.title = value;
  } else if (equals_ignoring_case(key, "Categories")) {
    for (std::string& one : comma_list(value))
      if (!equals_ignoring_case(one, "None")) recipe_.categories.push_back(std::move(one));
  } else if (equals_ignoring_case(key, "Yield") || equals_ignoring_case(key, "Servings")) {
    recipe_.yield = value;
  } else {
    // The fields have ended without a blank line: this is the first
    // ingredient (or direction).
    part_ = Part::kIngredients;
    take_ingredient_line(line);
  }
}

void MealMasterParser::take_ingredient_line(std::string_view line) {
  if (trim(line).empty()) {
    blank_before_ = true;
    return;
  }
  if (std::optional<std::string> heading = group_heading(line)) {
    end_ingredient_group();
    recipe_.ingredients.push_back({true, "", *heading});
    blank_before_ = false;
    return;
  }
  std::optional<Column> left = parse_column(line.substr(0, kSecondColumn));
  std::optional<Column> right;
  if (line.size() > kSecondColumn) right = parse_column(line.substr(kSecondColumn));
  const bool fits = left && (line.size() <= kSecondColumn || right ||
                             trim(line.substr(kSecondColumn)).empty());
  // After a blank line, a line that does not have an ingredient's layout
  // (or has only text where the ingredient goes) begins the directions.
  if (!fits || (blank_before_ && left->amount.empty() && left->unit.empty())) {
    end_ingredient_group();
    part_ = Part::kDirections;
    return take_direction(line);
  }
  add(left_, *left);
  if (right) add(right_, *right);
  blank_before_ = false;
}

void MealMasterParser::end_ingredient_group() {
  recipe_.ingredients.insert(recipe_.ingredients.end(), left_.begin(), left_.end());
  recipe_.ingredients.insert(recipe_.ingredients.end(), right_.begin(), right_.end());
  left_.clear();
  right_.clear();
}

void MealMasterParser::take_direction(std::string_view line) {
  std::string_view text = trim(line);
  if (text.empty()) return end_paragraph();
  if (std::optional<std::string> heading = group_heading(line)) {
    end_paragraph();
    recipe_.method.push_back({true, *heading});
    return;
  }
  if (!paragraph_.empty()) paragraph_ += ' ';
  paragraph_.append(text);
}

void MealMasterParser::end_paragraph() {
  if (paragraph_.empty()) return;
  recipe_.method.push_back({false, paragraph_});
  paragraph_.clear();
}

ImportedRecipe MealMasterParser::finish() {
  end_ingredient_group();
  end_paragraph();
  return std::move(recipe_);
}
