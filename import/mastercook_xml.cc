// MasterCook XML read through libxml2's xmlTextReader: each <RcpE> is
// expanded alone into a small tree, read into a recipe and let go.
#include "import/mastercook_xml.h"

#include <libxml/entities.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "import/field_text.h"
#include "import/html_text.h"
#include "import/mastercook_fields.h"
#include "import/text_fields.h"
#include "import/utf8_repair.h"

namespace {

// Past `from`, the first `end`, or the end of `text`.
std::size_t past(std::string_view text, std::size_t from, std::string_view end) {
  const std::size_t at = text.find(end, from);
  return at == std::string_view::npos ? text.size() : at + end.size();
}

// Past a document type, with the declarations of its internal subset.
std::size_t past_doctype(std::string_view text, std::size_t from) {
  const std::size_t close = text.find('>', from), open = text.find('[', from);
  return open < close ? past(text, open, "]>") : past(text, from, ">");
}

// Whether `c` ends an element's name.
bool ends_name(char c) { return std::string_view(" \t\r\n>/").find(c) != std::string_view::npos; }

std::size_t after_bom(std::string_view text) { return text.starts_with("\xEF\xBB\xBF") ? 3 : 0; }

// The encoding a declaration names, or empty.
std::string_view declared_encoding(std::string_view declaration) {
  const std::size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return {};
  const std::size_t open = declaration.find_first_of("\"'", key);
  if (open == std::string_view::npos) return {};
  const std::size_t close = declaration.find(declaration[open], open + 1);
  if (close == std::string_view::npos) return {};
  return declaration.substr(open + 1, close - open - 1);
}

// The XML declaration, blanked where it stands (its line ends kept, so
// that every line keeps its number): the order of its parts, which
// MasterCook gets wrong, then matters to no parser. Returns the encoding
// it named.
std::string take_declaration(std::string& document) {
  const std::size_t start = after_bom(document);
  if (std::string_view(document).substr(start, 5) != "<?xml") return {};
  const std::size_t end = past(document, start, "?>");
  std::string encoding(declared_encoding(std::string_view(document).substr(start, end - start)));
  for (std::size_t i = start; i < end; ++i)
    if (document[i] != '\n' && document[i] != '\r') document[i] = ' ';
  return encoding;
}

bool says_utf8(std::string_view declared) {
  return equals_ignoring_case(declared, "utf-8") || equals_ignoring_case(declared, "utf8");
}

// What the bytes are read as: UTF-8 where they are and nothing else is
// declared; else the character set asked for; else what is declared, but
// Windows-1252 for ISO-8859-1 (or nothing), as MasterCook writes it.
std::string encoding_of(const std::string& document, std::string_view declared, std::optional<Charset> from) {
  if ((declared.empty() || says_utf8(declared)) && is_valid_utf8(document)) return "UTF-8";
  if (from) return libxml_encoding_name(*from);
  if (declared.empty() || equals_ignoring_case(declared, "iso-8859-1") || equals_ignoring_case(declared, "latin1"))
    return "windows-1252";
  return std::string(declared);
}

std::string name_of(xmlNodePtr node) { return reinterpret_cast<const char*>(node->name); }

std::size_t line_of(xmlNodePtr node) { return static_cast<std::size_t>(xmlGetLineNo(node)); }

// An attribute's value on one line, or empty.
std::string attribute(xmlNodePtr node, const char* key) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(key));
  if (!value) return {};
  std::string text = squeezed(one_line(reinterpret_cast<const char*>(value)));
  xmlFree(value);
  return text;
}

bool is_element(xmlNodePtr node, const char* name) {
  return node->type == XML_ELEMENT_NODE && name_of(node) == name;
}

void warn(ImportedRecipe& recipe, xmlNodePtr node, std::string what) {
  recipe.warnings.push_back({line_of(node), std::move(what)});
}

void warn_left_out(ImportedRecipe& recipe, xmlNodePtr node) {
  warn(recipe, node, "<" + name_of(node) + "> has no place in the recipe: it is left out");
}

// The text within `node`, gathered raw. An entity declared in the file is
// read as its text; one that names something outside it is never read.
void gather_text(xmlNodePtr node, ImportedRecipe& recipe, std::string& out) {
  for (xmlNodePtr child = node->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (child->content) out += reinterpret_cast<const char*>(child->content);
    } else if (child->type == XML_ENTITY_REF_NODE) {
      xmlEntityPtr entity = xmlGetDocEntity(node->doc, child->name);
      if (entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->content)
        out += reinterpret_cast<const char*>(entity->content);
      else
        warn(recipe, child, "the entity &" + name_of(child) + "; names what is outside the file: it is not read");
    } else if (child->type == XML_ELEMENT_NODE) {
      gather_text(child, recipe, out);
    }
  }
}

// The text within `node`, its line breaks joined.
std::string text_of(xmlNodePtr node, ImportedRecipe& recipe) {
  std::string text;
  gather_text(node, recipe, text);
  return squeezed(one_line(std::move(text)));
}

void join(std::string& field, std::string_view separator, std::string value) {
  if (value.empty()) return;
  field += (field.empty() ? "" : separator);
  field += value;
}

// Each element `child` of `list` as a text; any other element warned of.
template <class Take>
void each_item(xmlNodePtr list, const char* child, ImportedRecipe& recipe, Take take) {
  for (xmlNodePtr item = list->children; item; item = item->next) {
    if (is_element(item, child)) {
      if (std::string text = text_of(item, recipe); !text.empty()) take(std::move(text));
    } else if (item->type == XML_ELEMENT_NODE) {
      warn_left_out(recipe, item);
    }
  }
}

// An <IngR>: a subheading where code="S", else an ingredient with its
// amount, unit and <IPrp> preparation.
void take_ingredient(xmlNodePtr node, ImportedRecipe& recipe) {
  std::string item = attribute(node, "name");
  if (attribute(node, "code") == "S") {
    if (!item.empty()) recipe.ingredients.push_back({true, "", std::move(item)});
    return;
  }
  for (xmlNodePtr child = node->children; child; child = child->next) {
    if (is_element(child, "IPrp"))
      join(item, ", ", text_of(child, recipe));
    else if (child->type == XML_ELEMENT_NODE)
      warn_left_out(recipe, child);
  }
  std::string amount = attribute(node, "qty");
  join(amount, " ", attribute(node, "unit"));
  if (amount.empty() && item.empty()) return;
  recipe.ingredients.push_back({false, std::move(amount), std::move(item)});
}

// A quantity as MasterCook writes a yield's, "2.000000", as "2"; "2.50"
// as "2.5".
std::string without_trailing_zeros(std::string number) {
  if (number.find('.') == std::string::npos || number.find_first_not_of("0123456789.") != std::string::npos)
    return number;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.ends_with('.')) number.pop_back();
  return number;
}

// A quantity with its unit: "24 cookies"; none where it is zero.
std::string yield_of(xmlNodePtr node) {
  std::string yield = without_trailing_zeros(attribute(node, "qty"));
  if (yield.empty() || yield == "0") return {};
  join(yield, " ", attribute(node, "unit"));
  return yield;
}

// The attributes the reader takes of an element, each between blanks.
std::string_view attributes_read(std::string_view element) {
  struct Read {
    std::string_view element, attributes;
  };
  static constexpr Read kRead[] = {{"RcpE", " name author "}, {"IngR", " name unit qty code "},
                                   {"Serv", " qty "},          {"Yield", " unit qty "},
                                   {"PrpT", " elapsed "},      {"AltS", " label source "}};
  for (const Read& read : kRead)
    if (read.element == element) return read.attributes;
  return " ";
}

// An attribute with a value that the reader does not take is told.
void warn_unread_attributes(xmlNodePtr node, ImportedRecipe& recipe) {
  const std::string_view read = attributes_read(name_of(node));
  for (xmlAttrPtr property = node->properties; property; property = property->next) {
    const std::string key = reinterpret_cast<const char*>(property->name);
    if (read.find(" " + key + " ") != std::string_view::npos || attribute(node, key.c_str()).empty()) continue;
    warn(recipe, node, "<" + name_of(node) + "> " + key + "=\"" + attribute(node, key.c_str()) +
                           "\" has no place in the recipe: it is left out");
  }
}

// One element of a <RcpE>, put where the recipe has a place for it.
void take_element(xmlNodePtr node, ImportedRecipe& recipe) {
  const std::string name = name_of(node);
  if (name != "RTxt") warn_unread_attributes(node, recipe);
  if (name == "Serv" || name == "Yield") {
    if (std::string yield = yield_of(node); !yield.empty()) set_field(recipe, recipe.yield, std::move(yield), "Yield");
  } else if (name == "PrpT") {
    if (std::string time = clock_time(attribute(node, "elapsed")); !time.empty())
      set_field(recipe, recipe.prep_time, std::move(time), "Time");
  } else if (name == "CatS") {
    each_item(node, "CatT", recipe, [&](std::string text) { recipe.categories.push_back(std::move(text)); });
  } else if (name == "IngR") {
    take_ingredient(node, recipe);
  } else if (name == "DirS") {
    each_item(node, "DirT", recipe, [&](std::string text) { recipe.method.push_back({false, std::move(text)}); });
  } else if (name == "Desc") {
    join(recipe.description, "\n\n", text_of(node, recipe));
  } else if (name == "Srce") {
    join(recipe.source, ", ", text_of(node, recipe));
  } else if (name == "AltS") {
    // The label says what the other source is: "Formatted for MC6".
    std::string other = attribute(node, "label");
    join(other, ": ", attribute(node, "source"));
    join(recipe.source, ", ", std::move(other));
  } else if (name == "Natn") {
    if (std::string cuisine = text_of(node, recipe); !cuisine.empty()) recipe.cuisines.push_back(std::move(cuisine));
  } else if (name == "Note" || name == "Nutr") {
    if (std::string text = text_of(node, recipe); !text.empty())
      add_extra(recipe, name == "Note" ? "Notes" : "Nutrition", std::move(text));
  } else if (name != "RTxt") {
    // RTxt is the same recipe again, as MasterCook's text.
    warn_left_out(recipe, node);
  }
}

ImportedRecipe read_recipe(xmlNodePtr node, const std::string& file) {
  ImportedRecipe recipe;
  recipe.origin = file + ":" + std::to_string(line_of(node));
  recipe.title = attribute(node, "name");
  recipe.source = attribute(node, "author");
  warn_unread_attributes(node, recipe);
  for (xmlNodePtr child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) take_element(child, recipe);
  return recipe;
}

// libxml2's faults of the file, each told at its line.
struct ParseFaults {
  const std::string& file;
  const InputEvents& events;
};

void tell_fault(void* data, xmlErrorPtr error) {
  const auto& faults = *static_cast<ParseFaults*>(data);
  std::string message = error->message ? error->message : "cannot be read as XML";
  while (!message.empty() && message.back() == '\n') message.pop_back();
  faults.events.problem(faults.file + ":" + std::to_string(error->line), message);
}

// The recipes of a file as they are read, and how many.
struct FileRecipes {
  const std::string& file;
  const InputEvents& events;
  Charset fallback;
  std::vector<Repair> repairs;  // of a file that says UTF-8 and is not
  std::size_t found = 0, given = 0;
};

// The last line any node within `node` stands on.
std::size_t last_line_of(xmlNodePtr node) {
  std::size_t last = line_of(node);
  for (xmlNodePtr child = node->children; child; child = child->next) last = std::max(last, last_line_of(child));
  return last;
}

// The bytes that were not UTF-8 on the recipe's lines, told to it.
void tell_repairs(xmlNodePtr node, const FileRecipes& recipes, ImportedRecipe& recipe) {
  if (recipes.repairs.empty()) return;
  for (const Repair& repair : repairs_in(line_of(node), last_line_of(node), recipes.repairs))
    tell_repair(repair, recipes.fallback, recipe);
}

// An element under <mx2>, where the reader stands: a recipe, read and
// given; the <Summ> list of names, passed over; anything else, told.
void take_top_element(xmlTextReaderPtr reader, FileRecipes& recipes) {
  // An element the file ends inside cannot be expanded: what was read
  // of it is kept, and said to be cut off.
  xmlNodePtr node = xmlTextReaderExpand(reader);
  const bool cut = !node;
  if (cut) node = xmlTextReaderCurrentNode(reader);
  if (!node || is_element(node, "Summ")) return;
  if (!is_element(node, "RcpE"))
    return recipes.events.problem(recipes.file + ":" + std::to_string(line_of(node)),
                                  "<" + name_of(node) + "> is not a recipe: it is left out");
  ++recipes.found;
  ImportedRecipe recipe = read_recipe(node, recipes.file);
  tell_repairs(node, recipes, recipe);
  if (cut) warn(recipe, node, "the file ends inside the recipe: it may be cut off");
  if (recipe.title.empty()) return recipes.events.problem(recipe.origin, "a recipe without a name");
  ++recipes.given;
  recipes.events.recipe(std::move(recipe));
}

struct ReaderFree {
  void operator()(xmlTextReaderPtr reader) const { xmlFreeTextReader(reader); }
};

// No DTD is loaded and no entity substituted (XML_PARSE_NOENT, which
// would read an external one, is never set); nothing is fetched.
constexpr int kParseOptions = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_COMPACT;

}  // namespace

bool is_mastercook_xml(std::string_view document) {
  std::size_t at = after_bom(document);
  while ((at = document.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = document.substr(at);
    if (rest.starts_with("<?")) at = past(document, at, "?>");
    else if (rest.starts_with("<!--")) at = past(document, at, "-->");
    else if (rest.starts_with("<!")) at = past_doctype(document, at);
    else return rest.starts_with("<mx2") && rest.size() > 4 && ends_name(rest[4]);
  }
  return false;
}

std::size_t read_mastercook_xml(std::string document, const std::string& name, std::optional<Charset> from,
                                const InputEvents& events) {
  const std::string declared = take_declaration(document);
  FileRecipes recipes{name, events, from.value_or(Charset::kCp1252), {}};
  // A file that says UTF-8 and is not has each stray byte read alone, as
  // a web page's are.
  if (says_utf8(declared) && !is_valid_utf8(document))
    document = repaired_utf8(document, recipes.fallback, recipes.repairs);
  const std::string encoding = encoding_of(document, declared, from);
  std::unique_ptr<xmlTextReader, ReaderFree> reader(xmlReaderForMemory(
      document.data(), static_cast<int>(document.size()), name.c_str(), encoding.c_str(), kParseOptions));
  if (!reader) {
    events.problem(name, "cannot be read as MasterCook XML in the character set " + encoding);
    return 0;
  }
  ParseFaults faults{name, events};
  xmlTextReaderSetStructuredErrorHandler(reader.get(), tell_fault, &faults);
  int step = xmlTextReaderRead(reader.get());
  while (step == 1) {
    if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT || xmlTextReaderDepth(reader.get()) != 1) {
      step = xmlTextReaderRead(reader.get());
      continue;
    }
    take_top_element(reader.get(), recipes);
    step = xmlTextReaderNext(reader.get());
  }
  if (recipes.found == 0) events.problem(name, "holds no recipe: its <mx2> holds no <RcpE>");
  return recipes.given;
}
