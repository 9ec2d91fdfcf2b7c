// The MasterCook reader.
#include "import/mastercook.h"
#include "import/text_fields.h"


namespace {

bool is_ruler(std::string_view line) {
  line = trim(line);
  return line.starts_with("--------") && line.find_first_not_of("- ") == std::string_view::npos &&
         line.find("  ") != std::string_view::npos;
}

bool is_separator(std::string_view line) {
  line = trim(line);
  return line.starts_with("- - - -") && line.find_first_not_of("- ") == std::string_view::npos;
}

// Columns split by two or more blanks ("Soups      Vegetables").
std::vector<std::string> columns_of(std::string_view text) {
  std::vector<std::string> found;
  while (!(text = trim(text)).empty()) {
    std::size_t end = text.find("  ");
    found.emplace_back(trim(text.substr(0, end)));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  return found;
}

// "1:30" as "1 h 30 min"; "0:45" as "45 min".
std::string clock_time(std::string_view text) {
  text = trim(text);
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || text.find_first_not_of("0123456789:") != std::string_view::npos)
    return std::string(text);
  const std::string hours(text.substr(0, colon)), minutes(text.substr(colon + 1));
  if (hours.empty() || minutes.empty() || hours.size() > 4 || minutes.size() > 2) return std::string(text);
  std::string out;
  if (std::stoi(hours) > 0) out = std::to_string(std::stoi(hours)) + " h";
  if (std::stoi(minutes) > 0) out += (out.empty() ? "" : " ") + std::to_string(std::stoi(minutes)) + " min";
  return out;
}

bool starts_with_key(std::string_view line, std::string_view key) {
  line = trim(line);
  if (!line.starts_with(key)) return false;
  line.remove_prefix(key.size());
  return trim(line).starts_with(':');
}

std::string_view after_colon(std::string_view line) {
  const std::size_t colon = line.find(':');
  return colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
}

}  // namespace

bool is_mastercook_header(std::string_view line) {
  line = trim(line);
  if (!line.starts_with('*') || !line.ends_with('*')) return false;
  return squeezed(line.substr(1, line.size() - 2)).starts_with(" Exported from MasterCook") ||
         squeezed(line.substr(1, line.size() - 2)).starts_with("Exported from MasterCook");
}

MasterCookParser::MasterCookParser(std::string origin) { recipe_.origin = std::move(origin); }

void MasterCookParser::feed(std::string_view line) {
  switch (part_) {
    case Part::kTitle:
      if (!trim(line).empty()) {
        recipe_.title = squeezed(trim(line));
        part_ = Part::kFields;
      }
      return;
    case Part::kFields:
      return take_field(line);
    case Part::kTable:
      return take_table_line(line);
    case Part::kMethod:
    case Part::kNotes:
      return take_text(line);
  }
}

void MasterCookParser::take_field(std::string_view line) {
  if (is_ruler(line)) {
    // The ruler's dash groups are the columns: amount, measure, ingredient.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < line.size(); ++i)
      if (line[i] == '-' && (i == 0 || line[i - 1] == ' ')) starts.push_back(i);
    if (starts.size() >= 3) {
      measure_at_ = starts[1];
      ingredient_at_ = starts[2];
      ruler_seen_ = true;
      part_ = Part::kTable;
    }
    return;
  }
  if (trim(line).empty()) {
    in_categories_ = false;
    return;
  }
  if (starts_with_key(line, "Recipe By")) {
    recipe_.source = std::string(trim(after_colon(line)));
  } else if (starts_with_key(line, "Serving Size")) {
    std::string_view rest = after_colon(line);
    const std::size_t prep = rest.find("Preparation Time");
    recipe_.yield = std::string(trim(rest.substr(0, prep)));
    if (recipe_.yield == "0") recipe_.yield.clear();
    if (prep != std::string_view::npos) recipe_.prep_time = clock_time(after_colon(rest.substr(prep)));
    if (recipe_.prep_time == "0:00") recipe_.prep_time.clear();
  } else if (starts_with_key(line, "Categories")) {
    in_categories_ = true;
    for (std::string& category : columns_of(after_colon(line))) recipe_.categories.push_back(category);
  } else if (in_categories_) {
    for (std::string& category : columns_of(line)) recipe_.categories.push_back(category);
  }
}

void MasterCookParser::take_table_line(std::string_view line) {
  if (trim(line).empty()) {
    if (!recipe_.ingredients.empty()) part_ = Part::kMethod;
    return;
  }
  auto field = [&](std::size_t from, std::size_t to) {
    return from < line.size() ? squeezed(trim(line.substr(from, to - from))) : std::string();
  };
  const std::string amount = field(0, measure_at_);
  const std::string measure = field(measure_at_, ingredient_at_);
  std::string text = field(ingredient_at_, std::string_view::npos);
  if (amount.empty() && measure.empty() && text.size() > 6 && text.starts_with("***") &&
      text.ends_with("***")) {
    recipe_.ingredients.push_back({true, "", squeezed(trim(std::string_view(text).substr(3, text.size() - 6)))});
    return;
  }
  const std::size_t dashes = text.find(" -- ");
  if (dashes != std::string::npos) text = text.substr(0, dashes) + ", " + text.substr(dashes + 4);
  if (text.empty() && amount.empty() && measure.empty()) return;
  recipe_.ingredients.push_back({false, amount + (amount.empty() || measure.empty() ? "" : " ") + measure, text});
}

void MasterCookParser::take_text(std::string_view line) {
  if (is_separator(line)) {
    end_paragraph();
    part_ = Part::kNotes;
    return;
  }
  std::string_view text = trim(line);
  if (starts_with_key(line, "NOTES")) {
    end_paragraph();
    part_ = Part::kNotes;
    text = trim(after_colon(line));
  }
  if (text.empty()) return end_paragraph();
  if (!paragraph_.empty()) paragraph_ += ' ';
  paragraph_.append(squeezed(text));
}

void MasterCookParser::end_paragraph() {
  if (paragraph_.empty()) return;
  if (part_ == Part::kNotes)
    notes_.push_back(paragraph_);
  else
    recipe_.method.push_back({false, paragraph_});
  paragraph_.clear();
}

ImportedRecipe MasterCookParser::finish(bool& whole) {
  end_paragraph();
  whole = ruler_seen_;
  if (!notes_.empty()) recipe_.extras.push_back({"Notes", notes_});
  return std::move(recipe_);
}
