// The schema.org mapping: which member of a Recipe is which part of the
// recipe, and how each shape a field comes in is read.
#include "import/schema_recipe.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "import/field_text.h"
#include "import/html_text.h"
#include "import/quantities.h"
#include "import/text_fields.h"

namespace {

// Members are looked up by views, which are compared with no strlen.
using namespace std::string_view_literals;

std::string range_of(const Json& value, int depth);
std::string line_of(const Json& value, int depth = 0);
const std::string* plain_line_of(const Json& value, int depth = 0);

// An object's member, or null if it has none; never a copy of it.
const Json& member(const Json& object, std::string_view key) {
  static const Json kNone;
  const Json* found = member_of(object, key);
  return found ? *found : kNone;
}

// A field as text: a string (its HTML made text, with its breaks), a
// number, or the first of a list that gives one; an object's "name",
// "text" or "@value", or a QuantitativeValue's value and unit (a
// MonetaryAmount's currency); else nothing.
std::string text_of(const Json& value, int depth = 0) {
  if (depth > kDeepestJson) return "";
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    return is_plain_line(text) ? text : tidy_text(html_text(text));
  }
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number()) return value.dump();
  if (value.is_array()) {
    for (const Json& one : value)
      if (std::string text = text_of(one, depth + 1); !text.empty()) return text;
    return "";
  }
  if (!value.is_object()) return "";
  for (const char* key : {"name", "text", "@value"})
    if (const Json* one = member_of(value, key)) return text_of(*one, depth + 1);
  const Json* amount = member_of(value, "value"sv);
  std::string text = amount ? line_of(*amount, depth + 1) : range_of(value, depth);
  const Json* unit_text = member_of(value, "unitText"sv);
  if (!unit_text) unit_text = member_of(value, "currency"sv);
  if (std::string unit = unit_text ? line_of(*unit_text, depth + 1) : "";
      !text.empty() && !unit.empty())
    text += " " + unit;
  return text;
}

// A field that is a plain line, where it stands; else none.
const std::string* plain_line_of(const Json& value, int depth) {
  if (depth > kDeepestJson || !value.is_string()) return nullptr;
  const std::string& text = value.get_ref<const std::string&>();
  return is_plain_line(text) ? &text : nullptr;
}

// A field's text as one line. A plain line is one already, and is taken as
// it is, not looked through again.
std::string line_of(const Json& value, int depth) {
  if (const std::string* plain = plain_line_of(value, depth)) return *plain;
  return one_line(text_of(value, depth));
}

// A field as one line, read where it stands when it is a plain line:
// copied only by what keeps it.
class LineOf {
 public:
  explicit LineOf(const Json& value) : plain_(plain_line_of(value)) {
    if (!plain_) made_ = one_line(text_of(value));
  }
  const std::string& text() const { return plain_ ? *plain_ : made_; }

 private:
  const std::string* plain_;
  std::string made_;
};

// A QuantitativeValue's "minValue-maxValue", or nothing.
std::string range_of(const Json& value, int depth) {
  const Json* low_value = member_of(value, "minValue"sv);
  const Json* high_value = member_of(value, "maxValue"sv);
  if (!low_value || !high_value) return "";
  const std::string low = line_of(*low_value, depth + 1);
  const std::string high = line_of(*high_value, depth + 1);
  return low.empty() || high.empty() ? low + high : low + "-" + high;
}

// Every text of a field that may be a list: the list's, or the one.
std::vector<std::string> texts_of(const Json& value) {
  std::vector<std::string> texts;
  if (value.is_array()) {
    for (const Json& one : value)
      if (std::string text = text_of(one); !text.empty()) texts.push_back(std::move(text));
  } else if (std::string text = text_of(value); !text.empty()) {
    texts.push_back(std::move(text));
  }
  return texts;
}

// A list of words in one field or many: "a, b" or ["a", "b"].
std::vector<std::string> word_list_of(const Json& value) {
  // A plain line, as most such fields are, is split where it stands.
  if (const std::string* plain = plain_line_of(value)) return comma_list(*plain);
  std::vector<std::string> words;
  for (std::string& text : texts_of(value)) {
    std::vector<std::string> listed = comma_list(one_line(std::move(text)));
    // One field's list, as most are, is the list itself.
    if (words.empty()) words = std::move(listed);
    else words.insert(words.end(), std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
  }
  return words;
}

// Names as a person writes them: "A", "A and B", "A, B and C".
std::string as_a_list(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return out;
}

// The yield: of a list, the text that says most ("4 servings" over "4").
std::string yield_of(const Json& value) {
  std::string best;
  for (std::string& text : texts_of(value))
    if (text.size() > best.size()) best = std::move(text);
  return one_line(std::move(best));
}

// A schema.org name in words, without the end `dropped`: "saturatedFatContent"
// as "Saturated fat", "GlutenFreeDiet" as "Gluten free". A word begins at
// a capital after a small letter.
std::string in_words(std::string_view name, std::string_view dropped) {
  if (name.size() > dropped.size() && name.ends_with(dropped)) name.remove_suffix(dropped.size());
  auto is_capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  std::string words;
  for (std::size_t at = 0; at < name.size(); ++at) {
    const char c = name[at];
    if (at == 0) {
      words.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
      continue;
    }
    if (is_capital(c) && !is_capital(name[at - 1])) words.push_back(' ');
    words.push_back(lower_ascii(c));
  }
  return words;
}

// A diet in words: schema.org's ("https://schema.org/GlutenFreeDiet",
// "LowFatDiet") as "Gluten free", "Low fat"; one a person wrote as it is.
std::string diet_in_words(std::string diet) {
  const std::string_view name = without_schema_prefix(diet);
  if (name.find(' ') != std::string_view::npos || (name.size() == diet.size() && !name.ends_with("Diet")))
    return diet;
  return in_words(name, "Diet");
}

// Nutrition a line each, "Calories: 232 calories", in the order of the
// page where the block kept it.
std::string nutrition_of(const Json& value) {
  if (!value.is_object()) return "";
  std::string out;
  auto add = [&out](std::string_view key, const Json& field) {
    if (key.starts_with('@')) return;
    if (const LineOf text(field); !text.text().empty())
      out.append(out.empty() ? "" : "\n").append(in_words(key, "Content")).append(": ").append(text.text());
  };
  const Json* order = member_of(value, kMemberOrder);
  if (!order || !order->is_array()) {
    for (const auto& [key, field] : value.get_ref<const Json::object_t&>()) add(key, field);
    return out;
  }
  for (const Json& key : *order)
    if (const Json* field = key.is_string() ? member_of(value, key.get_ref<const std::string&>()) : nullptr)
      add(key.get_ref<const std::string&>(), *field);
  return out;
}

// Whether a step's name says only what its number or its text does:
// "Step 2", "3", or the first words of the text ("Preheat the oven...").
bool name_says_nothing_more(const std::string& name, const std::string& text) {
  std::string_view said = trim(name);
  while (!said.empty() && (said.back() == '.' || said.back() == ':' || said.back() == ' ')) said.remove_suffix(1);
  if (said.ends_with("\u2026")) said.remove_suffix(3);
  said = trim(said);
  std::string_view number = said;
  if (number.size() >= 4 && equals_ignoring_case(number.substr(0, 4), "step")) number = trim(number.substr(4));
  if (number.find_first_not_of("0123456789") == std::string_view::npos) return true;
  // The text's start is no longer than the name: the two are the same size
  // only if it starts so.
  return equals_ignoring_case(one_line_start(text, said.size()), said);
}

// The members a recipe is read from.
enum class Field : unsigned char {
  kName, kHeadline, kDescription, kRecipeCategory, kRecipeCuisine, kKeywords, kRecipeYield,
  kPrepTime, kCookTime, kTotalTime, kRecipeIngredient, kIngredients, kRecipeInstructions, kStep,
  kTool, kNutrition, kRecipeNotes, kAuthor, kPublisher, kUrl, kSupply, kSuitableForDiet,
  kCookingMethod, kEstimatedCost, kCount
};
constexpr std::size_t kFields = static_cast<std::size_t>(Field::kCount);
constexpr std::array<std::string_view, kFields> kFieldNames = {
    "name", "headline", "description", "recipeCategory", "recipeCuisine", "keywords", "recipeYield",
    "prepTime", "cookTime", "totalTime", "recipeIngredient", "ingredients", "recipeInstructions", "step",
    "tool", kNutritionField, "recipeNotes", "author", "publisher", "url", "supply", "suitableForDiet",
    "cookingMethod", "estimatedCost"};

constexpr std::string_view name_of(Field field) { return kFieldNames[static_cast<std::size_t>(field)]; }

// The fields of a recipe, found in one walk over its members beside the
// fields' names in the same order, where looking up each would search
// the members' tree again.
class RecipeFields {
 public:
  explicit RecipeFields(const Json& recipe) {
    static constexpr auto kByName = [] {
      std::array<Field, kFields> fields{};
      for (std::size_t n = 0; n < kFields; ++n) fields[n] = static_cast<Field>(n);
      std::sort(fields.begin(), fields.end(), [](Field a, Field b) { return name_of(a) < name_of(b); });
      return fields;
    }();
    if (!recipe.is_object()) return;
    const Json::object_t& members = recipe.get_ref<const Json::object_t&>();
    auto member = members.begin();
    for (const Field field : kByName) {
      while (member != members.end() && std::string_view(member->first) < name_of(field)) ++member;
      if (member == members.end()) return;
      if (member->first == name_of(field)) found_[static_cast<std::size_t>(field)] = &member->second;
    }
  }
  const Json* operator[](Field field) const { return found_[static_cast<std::size_t>(field)]; }

 private:
  std::array<const Json*, kFields> found_{};
};

// One recipe object read into an ImportedRecipe.
class RecipeReader {
 public:
  RecipeReader(const Json& value, const Nodes& nodes) : fields_(value), nodes_(nodes) {}

  ImportedRecipe read(const std::string& origin, const std::string& page_url) {
    recipe_.origin = origin;
    recipe_.title = title();
    tell_other_names();
    recipe_.description = text_of(field(Field::kDescription));
    recipe_.categories = word_list_of(field(Field::kRecipeCategory));
    recipe_.cuisines = word_list_of(field(Field::kRecipeCuisine));
    recipe_.keywords = word_list_of(field(Field::kKeywords));
    recipe_.cooking_methods = word_list_of(field(Field::kCookingMethod));
    for (std::string& diet : word_list_of(field(Field::kSuitableForDiet)))
      recipe_.diets.push_back(diet_in_words(std::move(diet)));
    for (std::string& cost : texts_of(field(Field::kEstimatedCost)))
      recipe_.costs.push_back(one_line(std::move(cost)));
    recipe_.yield = yield_of(field(Field::kRecipeYield));
    recipe_.prep_time = time_of(Field::kPrepTime);
    recipe_.cook_time = time_of(Field::kCookTime);
    recipe_.total_time = time_of(Field::kTotalTime);
    add_ingredients(fields_[Field::kRecipeIngredient] ? field(Field::kRecipeIngredient) : field(Field::kIngredients));
    add_instructions(field(Field::kRecipeInstructions));
    add_other_steps(field(Field::kStep));
    if (std::string tools = names_of(Field::kTool); !tools.empty()) recipe_.extras.push_back({"Equipment", {tools}});
    if (std::string nutrition = nutrition_of(field(Field::kNutrition)); !nutrition.empty())
      recipe_.extras.push_back({"Nutrition", {nutrition}});
    if (std::vector<std::string> notes = texts_of(field(Field::kRecipeNotes)); !notes.empty())
      recipe_.extras.push_back({"Notes", std::move(notes)});
    add_source(page_url);
    tell_left_out();
    return std::move(recipe_);
  }

  // The title: the first name, else the headline.
  std::string title() const {
    std::string name = line_of(field(Field::kName));
    return name.empty() ? line_of(field(Field::kHeadline)) : name;
  }

 private:
  // The names after the first, which are left out, are said.
  void tell_other_names() {
    const Json& names = field(Field::kName);
    if (!names.is_array()) return;
    std::vector<std::string> others = texts_of(names);
    if (others.size() < 2) return;
    others.erase(others.begin());
    for (std::string& other : others) other = "\"" + one_line(std::move(other)) + "\"";
    recipe_.warnings.push_back({0, "the other names " + as_a_list(others) + " are left out"});
  }

  // An ISO 8601 duration read as a person writes it; one in words kept as
  // written; nothing for a duration of no time ("PT", "PT0M"). One that
  // cannot be read is said.
  std::string time_of(Field key) {
    const LineOf line(field(key));
    const std::string& text = line.text();
    if (std::optional<std::string> readable = readable_duration(text)) return std::move(*readable);
    const bool iso = (text.starts_with('P') || text.starts_with('p')) &&
                     text.find_first_not_of("PpTt0123456789.YyMmWwDdHhSs") == std::string::npos;
    if (!iso) return text;
    if (text.find_first_of("123456789") != std::string::npos)
      recipe_.warnings.push_back(
          {0, std::string("the ").append(name_of(key)) + " \"" + text + "\" cannot be read, so it is left out"});
    return "";
  }

  // The field `key`, or null; a reference read as the node it names.
  const Json& field(Field key) const {
    static const Json kNone;
    const Json* found = fields_[key];
    return found ? nodes_.resolved(*found) : kNone;
  }

  // Each ingredient of a list is one, whatever breaks its text holds;
  // one text alone holds an ingredient on each line.
  void add_ingredients(const Json& value) {
    if (!value.is_array()) {
      for (const std::string& line : parts_of(text_of(value), "\n")) add_ingredient(line);
      return;
    }
    // A plain line is split where it stands, not copied first.
    for (const Json& one : value)
      if (const std::string* plain = plain_line_of(one)) add_ingredient(*plain);
      else add_ingredient(ingredient_line_of(one));
  }

  // An ingredient as one line, also as a PropertyValue: its value, then
  // its name.
  static std::string ingredient_line_of(const Json& value) {
    const Json* amount_value = member_of(value, "value"sv);
    const Json* name_value = amount_value ? member_of(value, "name"sv) : nullptr;
    if (!name_value) return line_of(value);
    const std::string amount = line_of(*amount_value);
    const std::string name = line_of(*name_value);
    return amount.empty() || name.empty() ? amount + name : amount + " " + name;
  }

  void add_ingredient(std::string_view line) {
    if (line.empty()) return;
    AmountAndText split = split_amount(line);
    recipe_.ingredients.push_back({false, std::move(split.amount), std::move(split.text)});
  }

  // recipeInstructions (or HowTo's "step") in any of its shapes, in one
  // walk: text (HTML or lines), lists, ItemList and its ListItems,
  // sections with their heading, steps and tips. A string in a list is a
  // step of its own; what holds no step is said.
  void add_instructions(const Json& given, int depth = 0, bool listed = false) {
    if (depth > kDeepestJson || given.is_null()) return;
    // A node named by reference is read once, so no loop of them repeats.
    const Json& value = nodes_.resolved(given);
    if (&value != &given && !followed_.insert(&value).second) return;
    if (value.is_string() && !listed) return add_text_steps(value);
    if (value.is_array()) {
      for (const Json& one : value) add_instructions(one, depth + 1, true);
    } else if (const Json* item = member_of(value, "item"sv)) {
      add_instructions(*item, depth + 1, true);
    } else if (value.is_object()) {
      add_section_or_step(value, depth);
    } else if (std::string text = text_of(value); !text.empty()) {
      add_step_text(std::move(text));
    } else {
      tell_step_left_out(value);
    }
  }

  // Text given whole: paragraphs when it is HTML, else lines.
  void add_text_steps(const Json& value) {
    const std::string& raw = value.get_ref<const std::string&>();
    for (std::string& part : parts_of(text_of(value), holds_markup(raw) ? "\n\n" : "\n"))
      recipe_.method.push_back({false, std::move(part)});
  }

  // A section, steps with no text of their own, under its name; else a
  // step. Its members are each looked up once for both.
  void add_section_or_step(const Json& value, int depth) {
    const Json* text = member_of(value, "text"sv);
    const Json* elements = member_of(value, "itemListElement"sv);
    if (!elements || text || member_of(value, "description"sv)) return add_step(value, text, elements, depth);
    if (std::string name = line_of(member(value, "name")); !name.empty()) recipe_.method.push_back({true, name});
    add_instructions(*elements, depth + 1, true);
  }

  // A step: its text (each part of a list), else its description, else
  // its name; then the steps or tips it holds (its `elements`). A name
  // that says more than its text is its heading.
  void add_step(const Json& step, const Json* step_text, const Json* elements, int depth) {
    std::vector<std::string> texts = step_text ? texts_of(*step_text) : std::vector<std::string>();
    if (texts.empty()) texts = texts_of(member(step, "description"));
    // A name is copied only to be kept as the heading.
    if (const Json* name = texts.empty() ? nullptr : member_of(step, "name"sv))
      if (const LineOf heading(*name); !name_says_nothing_more(heading.text(), texts.front()))
        recipe_.method.push_back({true, heading.text()});
    if (texts.empty() && !elements)
      if (std::string text = text_of(step); !text.empty()) texts.push_back(text);
    for (std::string& text : texts) add_step_text(std::move(text));
    if (elements) add_instructions(*elements, depth + 1, true);
    if (texts.empty() && !elements) tell_step_left_out(step);
  }

  void add_step_text(std::string text) {
    recipe_.numbered_steps = true;
    recipe_.method.push_back({false, std::move(text)});
  }

  void tell_step_left_out(const Json& value) {
    std::string json = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (json.size() > 60) json = json.substr(0, 57) + "...";
    recipe_.warnings.push_back({0, "a part of the method that holds no step is left out: " + json});
  }

  // The steps of HowTo's "step" beside recipeInstructions: those it adds.
  void add_other_steps(const Json& value) {
    std::vector<MethodLine> kept = std::move(recipe_.method);
    recipe_.method.clear();
    add_instructions(value);
    std::vector<MethodLine> added = std::move(recipe_.method);
    recipe_.method = std::move(kept);
    const auto given = static_cast<std::ptrdiff_t>(recipe_.method.size());
    for (MethodLine& line : added)
      if (std::none_of(recipe_.method.begin(), recipe_.method.begin() + given,
                       [&](const MethodLine& one) { return one.text == line.text; }))
        recipe_.method.push_back(std::move(line));
  }

  // Each of a field's people, or organisations, by name.
  std::string names_of(Field key) {
    if (!fields_[key]) return "";  // a field the recipe lacks names no one
    const Json& value = field(key);
    std::vector<std::string> names;
    // One value is read where it stands: a list made of it would copy it.
    const std::span<const Json> each =
        value.is_array() ? std::span<const Json>(value.get_ref<const Json::array_t&>()) : std::span(&value, 1);
    for (const Json& one : each) {
      const Json& who = nodes_.resolved(one);
      if (std::string name = line_of(who); !name.empty()) {
        names.push_back(name);
      } else if (Nodes::is_reference(who)) {
        recipe_.warnings.push_back({0, std::string("the ").append(name_of(key)) + " \"" + id_of(who) +
                                           "\" is named nowhere on the page, so it is left out"});
      }
    }
    return as_a_list(names);
  }

  // The supplies, which a recipe's source has no place for.
  void tell_left_out() {
    if (!fields_[Field::kSupply]) return;
    if (std::string text = one_line(as_a_list(texts_of(field(Field::kSupply)))); !text.empty())
      recipe_.warnings.push_back({0, "the supply \"" + text + "\" is left out"});
  }

  void add_source(const std::string& page_url) {
    std::vector<std::string> source;
    for (const Field key : {Field::kAuthor, Field::kPublisher})
      if (std::string who = names_of(key); !who.empty()) source.push_back(who);
    std::string url = line_of(field(Field::kUrl));
    if (url.empty()) url = page_url;
    if (!url.empty()) source.push_back(url);
    for (const std::string& part : source) recipe_.source += (recipe_.source.empty() ? "" : ", ") + part;
  }

  const RecipeFields fields_;
  const Nodes& nodes_;
  std::unordered_set<const Json*> followed_;
  ImportedRecipe recipe_;
};

}  // namespace

ImportedRecipe read_schema_recipe(const Json& value, const Nodes& nodes, const std::string& origin,
                                  const std::string& page_url) {
  return RecipeReader(value, nodes).read(origin, page_url);
}

bool has_schema_title(const Json& value, const Nodes& nodes) { return !RecipeReader(value, nodes).title().empty(); }
