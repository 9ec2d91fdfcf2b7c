// JSON-LD recipes, found with libxml2's HTML parser and read with
// nlohmann-json.
#include "import/jsonld.h"

#include <cstring>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <nlohmann/json.hpp>

#include "import/quantities.h"
#include "import/text_fields.h"

namespace {

using Json = nlohmann::json;

// An HTML document parsed by libxml2, freed with it.
class HtmlDocument {
 public:
  HtmlDocument(const std::string& bytes, const char* encoding) {
    doc_ = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
                          HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                              HTML_PARSE_NONET);
  }
  ~HtmlDocument() { xmlFreeDoc(doc_); }
  HtmlDocument(const HtmlDocument&) = delete;
  HtmlDocument& operator=(const HtmlDocument&) = delete;
  xmlNode* root() const { return doc_ ? xmlDocGetRootElement(doc_) : nullptr; }

 private:
  xmlDoc* doc_ = nullptr;
};

std::string attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

std::string node_name(xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

bool is_block(const std::string& name) {
  for (const char* block : {"p", "br", "li", "div", "tr", "h1", "h2", "h3", "h4", "h5", "h6",
                            "ol", "ul", "section", "article"})
    if (name == block) return true;
  return false;
}

// Appends the text under `node`, a line end after each block, walking an
// explicit stack: libxml2 caps the nesting, but nothing here recurses.
void append_text(xmlNode* top, std::string& out) {
  std::vector<std::pair<xmlNode*, bool>> stack{{top, false}};
  while (!stack.empty()) {
    auto [node, closing] = stack.back();
    stack.pop_back();
    if (closing) {
      out.push_back('\n');
      continue;
    }
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      if (node->content) out.append(reinterpret_cast<const char*>(node->content));
      continue;
    }
    if (node->type != XML_ELEMENT_NODE) continue;
    const std::string name = node_name(node);
    if (name == "script" || name == "style") continue;
    if (is_block(name)) stack.push_back({node, true});
    std::vector<xmlNode*> children;
    for (xmlNode* child = node->children; child; child = child->next) children.push_back(child);
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      stack.push_back({*child, false});
  }
}

// Blanks collapsed within each line, control characters dropped, empty
// lines dropped.
std::string tidy_lines(const std::string& text) {
  std::string out;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string line;
    for (char c : clean_text(rest.substr(0, end), CodePage::kCp1252))
      if (c != ' ' || (!line.empty() && line.back() != ' ')) line.push_back(c);
    if (std::string_view kept = trim(line); !kept.empty()) out.append(kept).push_back('\n');
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  if (!out.empty()) out.pop_back();
  return out;
}

bool looks_escaped(std::string_view text) {
  for (std::string_view entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&#", "&nbsp;", "&apos;"})
    if (text.find(entity) != std::string_view::npos) return true;
  return false;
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

struct PageFacts {
  std::string url;  // the canonical link or og:url
};

ImportedRecipe recipe_of(const Json& value, const std::string& origin, const PageFacts& page) {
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
  if (url.empty()) url = page.url;
  if (!url.empty()) source.push_back(url);
  for (const std::string& part : source) recipe.source += (recipe.source.empty() ? "" : ", ") + part;
  return recipe;
}

// The page's script blocks of JSON-LD, and its URL.
std::vector<std::string> script_blocks(const std::string& page, std::optional<CodePage> from,
                                       PageFacts& facts) {
  const char* encoding = is_valid_utf8(page) ? "UTF-8"
                         : from == CodePage::kCp437 ? "IBM437"
                         : from == CodePage::kLatin1 ? "ISO-8859-1"
                         : from == CodePage::kCp1252 ? "windows-1252"
                                                     : nullptr;
  HtmlDocument document(page, encoding);
  std::vector<std::string> blocks;
  std::vector<xmlNode*> stack;
  if (xmlNode* root = document.root()) stack.push_back(root);
  while (!stack.empty()) {
    xmlNode* node = stack.back();
    stack.pop_back();
    if (node->type != XML_ELEMENT_NODE) continue;
    const std::string name = node_name(node);
    if (name == "script" && equals_ignoring_case(trim(attribute(node, "type")), "application/ld+json")) {
      xmlChar* content = xmlNodeGetContent(node);
      blocks.emplace_back(content ? reinterpret_cast<const char*>(content) : "");
      xmlFree(content);
      continue;
    }
    if (name == "link" && equals_ignoring_case(attribute(node, "rel"), "canonical") && facts.url.empty())
      facts.url = attribute(node, "href");
    if (name == "meta" && attribute(node, "property") == "og:url" && facts.url.empty())
      facts.url = attribute(node, "content");
    std::vector<xmlNode*> children;
    for (xmlNode* child = node->children; child; child = child->next) children.push_back(child);
    for (auto child = children.rbegin(); child != children.rend(); ++child) stack.push_back(*child);
  }
  return blocks;
}

}  // namespace

std::string html_text(const std::string& fragment) {
  if (fragment.find_first_of("<&") == std::string::npos) return fragment;
  std::string text = fragment;
  for (int round = 0; round < 2; ++round) {
    HtmlDocument document("<html><body>" + text + "</body></html>", "UTF-8");
    std::string out;
    if (xmlNode* root = document.root()) append_text(root, out);
    text = out;
    if (!looks_escaped(text)) break;
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::size_t read_web_page(const std::string& page, const std::string& name,
                          std::optional<CodePage> from, const InputEvents& events) {
  PageFacts facts;
  std::string_view start = trim(page);
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  const bool json = start.starts_with('{') || start.starts_with('[');
  std::vector<std::string> blocks;
  if (json) {
    blocks.push_back(is_valid_utf8(page) ? page : code_page_to_utf8(page, from.value_or(CodePage::kCp1252)));
  } else {
    blocks = script_blocks(page, from, facts);
  }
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
      ImportedRecipe imported = recipe_of(*recipe, where, facts);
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
