// JSON-LD recipes, read with nlohmann-json from the blocks a page holds.
#include "import/jsonld.h"

#include <nlohmann/json.hpp>

#include "import/html_text.h"
#include "import/quantities.h"
#include "import/text_fields.h"

namespace {

using Json = nlohmann::json;

// Blanks collapsed within each line, control characters dropped, empty
// lines dropped.
std::string tidy_lines(const std::string& text) {
  std::string out;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string line;
    for (char c : clean_text(rest.substr(0, end), Charset::kCp1252))
      if (c != ' ' || (!line.empty() && line.back() != ' ')) line.push_back(c);
    if (std::string_view kept = trim(line); !kept.empty()) out.append(kept).push_back('\n');
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// Escapes raw control characters inside JSON strings, which real pages
// hold and JSON forbids; everything else is left to the parser.
std::string escape_raw_controls(std::string_view text) {
  std::string out;
  bool in_string = false, escaped = false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (in_string && byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out.append("\\u00").push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
      escaped = false;
      continue;
    }
    out.push_back(c);
    if (escaped) {
      escaped = false;
    } else if (in_string && c == '\\') {
      escaped = true;
    } else if (c == '"') {
      in_string = !in_string;
    }
  }
  return out;
}

// A block's JSON, or nothing: nesting deeper than kDeepestJson is left out
// as it is parsed, so no deep value is ever built.
std::optional<Json> parse_block(std::string text) {
  std::string_view body = trim(text);
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  body = trim(body);
  if (body.starts_with("<!--")) body.remove_prefix(4);
  if (body.ends_with("-->")) body.remove_suffix(3);
  std::string json(trim(body));
  if (json.empty()) return std::nullopt;
  if (json.starts_with("{&quot;") || json.starts_with("[&quot;") || json.starts_with("[{&quot;"))
    json = html_text(json);
  json = escape_raw_controls(json);
  Json value = Json::parse(
      json, [](int depth, Json::parse_event_t, Json&) { return depth <= kDeepestJson; },
      /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

bool has_recipe_type(const Json& value) {
  const Json* type = value.contains("@type") ? &value["@type"] : nullptr;
  if (!type) return false;
  if (type->is_string()) return equals_ignoring_case(type->get<std::string>(), "Recipe");
  if (type->is_array())
    for (const Json& one : *type)
      if (one.is_string() && equals_ignoring_case(one.get<std::string>(), "Recipe")) return true;
  return false;
}

// Every Recipe object in a block: at the top, in arrays, in @graph, in an
// ItemList's elements or their "item", in a mainEntity.
void find_recipes(const Json& value, std::vector<const Json*>& found, int depth = 0) {
  if (depth > kDeepestJson) return;
  if (value.is_array()) {
    for (const Json& one : value) find_recipes(one, found, depth + 1);
    return;
  }
  if (!value.is_object()) return;
  if (has_recipe_type(value)) {
    found.push_back(&value);
    return;
  }
  for (const char* key : {"@graph", "itemListElement", "item", "mainEntity", "mainEntityOfPage"})
    if (value.contains(key)) find_recipes(value[key], found, depth + 1);
}

// A field as text: a string (its HTML made text), a number, or the first
// of a list that gives one; an object's "name" or "text"; else nothing.
std::string text_of(const Json& value, int depth = 0) {
  if (depth > kDeepestJson) return "";
  if (value.is_string()) return tidy_lines(html_text(value.get<std::string>()));
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number()) {
    std::string text = value.dump();
    return text;
  }
  if (value.is_array()) {
    for (const Json& one : value)
      if (std::string text = text_of(one, depth + 1); !text.empty()) return text;
    return "";
  }
  if (value.is_object()) {
    for (const char* key : {"name", "text", "@value"})
      if (value.contains(key)) return text_of(value[key], depth + 1);
  }
  return "";
}

// Every text of a field that may be a list: the list's, or the one.
std::vector<std::string> texts_of(const Json& value) {
  std::vector<std::string> texts;
  if (value.is_array()) {
    for (const Json& one : value)
      if (std::string text = text_of(one); !text.empty()) texts.push_back(text);
  } else if (std::string text = text_of(value); !text.empty()) {
    texts.push_back(text);
  }
  return texts;
}

std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

std::vector<std::string> split_lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (std::string_view line = trim(rest.substr(0, end)); !line.empty()) lines.emplace_back(line);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return lines;
}

// recipeInstructions in any of its shapes.
void add_instructions(const Json& value, ImportedRecipe& recipe, int depth = 0) {
  if (depth > kDeepestJson) return;
  if (value.is_string()) {
    for (const std::string& line : split_lines_of(tidy_lines(html_text(value.get<std::string>()))))
      recipe.method.push_back({false, line});
    return;
  }
  if (value.is_array()) {
    for (const Json& one : value) {
      if (one.is_string() || one.is_number()) {
        recipe.numbered_steps = true;
        if (std::string text = one_line(text_of(one)); !text.empty())
          recipe.method.push_back({false, text});
      } else {
        add_instructions(one, recipe, depth + 1);
      }
    }
    return;
  }
  if (!value.is_object()) return;
  const std::string type = value.contains("@type") ? text_of(value["@type"]) : "";
  if (value.contains("itemListElement")) {
    if (std::string name = one_line(text_of(value.contains("name") ? value["name"] : Json())); !name.empty())
      recipe.method.push_back({true, name});
    add_instructions(value["itemListElement"], recipe, depth + 1);
    return;
  }
  std::string text = one_line(text_of(value.contains("text") ? value["text"] : value));
  if (!text.empty()) {
    recipe.numbered_steps = true;
    recipe.method.push_back({false, text});
  }
}

std::vector<std::string> categories_of(const Json& value) {
  std::vector<std::string> categories;
  for (const std::string& lines : texts_of(value))
    for (std::string& one : comma_list(one_line(lines))) categories.push_back(std::move(one));
  return categories;
}

// The yield: of a list, the text that says most ("4 servings" over "4").
std::string yield_of(const Json& value) {
  std::string best;
  for (const std::string& text : texts_of(value))
    if (text.size() > best.size()) best = text;
  return one_line(best);
}

std::string nutrition_of(const Json& value) {
  if (!value.is_object()) return "";
  std::string out;
  for (auto [key, field] : value.items()) {
    if (key.starts_with('@')) continue;
    std::string text = one_line(text_of(field));
    if (text.empty()) continue;
    std::string name = key;
    if (name.ends_with("Content")) name.resize(name.size() - 7);
    out += (out.empty() ? "" : ", ") + name + " " + text;
  }
  return out;
}

ImportedRecipe recipe_of(const Json& value, const std::string& origin, const std::string& page_url) {
  ImportedRecipe recipe;
  recipe.origin = origin;
  auto field = [&](const char* key) -> const Json& {
    static const Json kNone;
    return value.contains(key) ? value[key] : kNone;
  };
  recipe.title = one_line(text_of(field("name")));
  if (recipe.title.empty()) recipe.title = one_line(text_of(field("headline")));
  recipe.description = one_line(text_of(field("description")));
  recipe.categories = categories_of(field("recipeCategory"));
  recipe.yield = yield_of(field("recipeYield"));
  for (auto [key, time] : {std::pair<const char*, std::string*>{"prepTime", &recipe.prep_time},
                           {"cookTime", &recipe.cook_time}, {"totalTime", &recipe.total_time}})
    if (std::optional<std::string> readable = readable_duration(one_line(text_of(field(key)))))
      *time = *readable;
  const Json& ingredients = value.contains("recipeIngredient") ? field("recipeIngredient") : field("ingredients");
  std::vector<std::string> lines;
  for (const std::string& text : texts_of(ingredients))
    for (const std::string& line : split_lines_of(text)) lines.push_back(line);
  for (const std::string& line : lines) {
    AmountAndText split = split_amount(line);
    recipe.ingredients.push_back({false, split.amount, split.text});
  }
  add_instructions(field("recipeInstructions"), recipe);
  if (std::string nutrition = nutrition_of(field("nutrition")); !nutrition.empty())
    recipe.extras.push_back({"Nutrition", {nutrition}});
  std::vector<std::string> source;
  for (const char* key : {"author", "publisher"})
    if (std::string who = one_line(text_of(field(key))); !who.empty()) source.push_back(who);
  std::string url = one_line(text_of(field("url")));
  if (url.empty()) url = page_url;
  if (!url.empty()) source.push_back(url);
  for (const std::string& part : source) recipe.source += (recipe.source.empty() ? "" : ", ") + part;
  return recipe;
}

// The name libxml2 knows the page's character set by: UTF-8 where the page
// is valid UTF-8, else the one asked for, else none, to follow the page.
const char* encoding_name(const std::string& page, std::optional<Charset> from) {
  if (is_valid_utf8(page)) return "UTF-8";
  if (!from) return nullptr;
  switch (*from) {
    case Charset::kUtf8: return "UTF-8";
    case Charset::kCp437: return "IBM437";
    case Charset::kLatin1: return "ISO-8859-1";
    case Charset::kCp1252: return "windows-1252";
  }
  return nullptr;
}

}  // namespace

std::size_t read_web_page(const std::string& page, const std::string& name,
                          std::optional<Charset> from, const InputEvents& events) {
  std::string_view start = trim(page);
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  const bool json = start.starts_with('{') || start.starts_with('[');
  PageScripts scripts;
  if (json) {
    scripts.json_ld.push_back(is_valid_utf8(page) ? page : code_page_to_utf8(page, from.value_or(Charset::kCp1252)));
  } else {
    scripts = read_page_scripts(page, encoding_name(page, from));
  }
  const std::vector<std::string>& blocks = scripts.json_ld;
  std::size_t given = 0;
  for (std::size_t n = 1; n <= blocks.size(); ++n) {
    const std::string where = json ? name : name + ": block " + std::to_string(n);
    std::optional<Json> value = parse_block(blocks[n - 1]);
    if (!value) {
      if (!trim(blocks[n - 1]).empty()) events.problem(where, "the JSON does not parse");
      continue;
    }
    std::vector<const Json*> recipes;
    find_recipes(*value, recipes);
    for (const Json* recipe : recipes) {
      ImportedRecipe imported = recipe_of(*recipe, where, scripts.url);
      if (imported.title.empty()) {
        events.problem(where, "a Recipe without a name");
        continue;
      }
      ++given;
      events.recipe(std::move(imported));
    }
  }
  if (given == 0)
    events.problem(name, json ? "holds no schema.org Recipe"
                              : blocks.empty() ? "holds no JSON-LD block, so no recipe that can be read"
                                               : "holds no schema.org Recipe in its JSON-LD");
  return given;
}
