// JSON-LD recipes of a page or JSON file: its blocks found, each surveyed
// and its nodes kept, then each recipe read in its turn.
#include "import/jsonld.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <unordered_set>

#include "import/block_json.h"
#include "import/html_text.h"
#include "import/json_reader.h"
#include "import/jsonld_graph.h"
#include "import/schema_recipe.h"
#include "import/text_fields.h"
#include "import/utf8_repair.h"

namespace {

// A block of the page, and the page's lines it stands on.
struct Block {
  std::string_view text;
  std::size_t first_line = 0, last_line = 0;
  std::size_t first_column = 0;  // where the text begins on its first line; 0: not known
};

// The blocks of a web page, or a JSON file as the one block of a page,
// read in place: a JSON file is copied only where it is not UTF-8.
struct PageBlocks {
  PageScripts scripts;
  std::string repaired;  // a JSON file that is not UTF-8
  std::vector<Block> blocks;
};

// The scripts of a page: read as UTF-8 where it is valid; in the character
// set it declares, if another (or the one asked for instead); else as
// UTF-8 with each stray byte read alone in the fallback.
PageScripts scripts_of_page(const std::string& page, std::optional<Charset> from, std::vector<Repair>& repairs) {
  if (is_valid_utf8(page)) return read_page_scripts(page, "UTF-8");
  const std::string declared = declared_charset(page);
  if (!declared.empty() && !equals_ignoring_case(declared, "utf-8") && !equals_ignoring_case(declared, "utf8"))
    return read_page_scripts(page, from ? libxml_encoding_name(*from) : nullptr);
  return read_page_scripts(repaired_utf8(page, from.value_or(Charset::kCp1252), repairs), "UTF-8");
}

// A web page's own bytes are let go once its scripts are read: the blocks'
// text is held apart from them.
void read_blocks(std::string& page, bool json, std::optional<Charset> from, std::vector<Repair>& repairs,
                 PageBlocks& read) {
  if (!json) {
    read.scripts = scripts_of_page(page, from, repairs);
    std::string().swap(page);
    for (const ScriptBlock& block : read.scripts.json_ld)
      read.blocks.push_back({block.text, block.first_line, block.last_line, block.first_column});
    return;
  }
  const auto lines = static_cast<std::size_t>(std::count(page.begin(), page.end(), '\n')) + 1;
  if (is_valid_utf8(page)) return read.blocks.push_back({page, 1, lines, 1});
  read.repaired = repaired_utf8(page, from.value_or(Charset::kCp1252), repairs);
  std::string().swap(page);
  read.blocks.push_back({read.repaired, 1, lines, 1});
}

class PageRecipes {
 public:
  using Reader = std::function<ImportedRecipe(const Json&)>;

  explicit PageRecipes(const InputEvents& events) : events_(events) {}
  void found(Json value, Reader reader) {
    read_pending();
    pending_value_ = std::move(value);
    pending_reader_ = std::move(reader);
  }
  void problem(const std::string& where, const std::string& why) {
    read_pending();
    events_.problem(where, why);
  }
  // Reads the value held, if any, and gives its recipe.
  void read_pending() {
    if (!pending_reader_) return;
    const Reader reader = std::move(pending_reader_);
    pending_reader_ = nullptr;
    ImportedRecipe recipe = reader(pending_value_);
    pending_value_ = Json();
    if (recipe.title.empty())
      return events_.problem(recipe.told_at, recipe.told_within + "a Recipe without a name");
    ++given_;
    events_.recipe(std::move(recipe));
  }
  std::size_t given() const { return given_; }

 private:
  const InputEvents& events_;
  Json pending_value_;
  Reader pending_reader_;
  std::size_t given_ = 0;
};

// Where a block stands: its recipes' origin on standard output ("FILE:
// block N"), and where its messages are told: at its first line in the
// file, "block N: " after the severity. A JSON file is one block, named by
// the file alone.
struct BlockPlace {
  std::string origin, told_at, told_within;
};

BlockPlace block_place(const std::string& name, bool json, std::size_t number, std::size_t first_line) {
  if (json) return {name, name, ""};
  const std::string block = "block " + std::to_string(number);
  return {name + ": " + block, name + ":" + std::to_string(first_line), block + ": "};
}

// Where the parser stopped in a block that does not parse, told as the
// page's "FILE:LINE:COLUMN" (the column in bytes of the text as read, in
// UTF-8); the block's own place where that cannot be told.
std::string fault_place(const std::string& name, const Block& block, const BlockJson& json,
                        std::size_t stopped_at, const BlockPlace& place) {
  const std::optional<std::size_t> at = json.place_in_block(stopped_at);
  if (!at) return place.told_at;
  const std::string_view before = block.text.substr(0, *at);
  const std::size_t line_start = before.rfind('\n');
  const std::size_t lines = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t column = line_start == std::string_view::npos
                                 ? (block.first_column == 0 ? 0 : block.first_column + *at)
                                 : *at - line_start;
  return name + ":" + std::to_string(block.first_line + lines) +
         (column == 0 ? "" : ":" + std::to_string(column));
}

// What the recipes of a page are read with, block after block.
struct PageContext {
  const Nodes& nodes;
  const std::string& page_url;
  const std::vector<Repair>& repairs;
  Charset fallback;
  PageRecipes& out;
};

// What each recipe of a block is read with: the stray bytes on its lines,
// whether any recipe holds each one's character, and how many of its
// recipes were given before.
struct BlockReading {
  BlockPlace place;
  bool cut = false;
  std::size_t trailing_commas = 0;
  std::span<const Repair> repairs;
  std::vector<bool> held_by_any;
  std::size_t given = 0;
};

std::string cut_warning() {
  return "parts of the JSON nested deeper than " + std::to_string(kDeepestJson) + " levels are left out";
}

std::string trailing_commas_warning(std::size_t commas) {
  return "the JSON has " + counted(commas, "trailing comma", "trailing commas") +
         ", which JSON does not allow: read as if not there";
}

// A stray byte is told to the recipes that hold its character; to the
// first if none does (it stood in a node they name).
ImportedRecipe read_recipe(const Json& value, BlockReading& block, const PageContext& page) {
  ImportedRecipe recipe = read_schema_recipe(value, page.nodes, block.place.origin, page.page_url);
  recipe.told_at = block.place.told_at;
  recipe.told_within = block.place.told_within;
  if (recipe.title.empty()) return recipe;
  if (block.cut) recipe.warnings.push_back({0, cut_warning()});
  if (block.trailing_commas > 0)
    recipe.warnings.push_back({0, trailing_commas_warning(block.trailing_commas)});
  const std::vector<bool> held = repairs_held(value, block.repairs);
  for (std::size_t i = 0; i < block.repairs.size(); ++i)
    if (held[i] || (block.given == 0 && !block.held_by_any[i])) tell_repair(block.repairs[i], page.fallback, recipe);
  ++block.given;
  return recipe;
}

// Finds the recipes of a block that parses, each handed to the page's
// recipes to be read in its turn. One without a name, or a block cut with
// none, is a problem of the page.
void read_block(const Block& block, const BlockJson& json, BlockSurvey& survey,
                const BlockPlace& place, const PageContext& page) {
  auto reading = std::make_shared<BlockReading>();
  reading->place = place;
  reading->cut = survey.read.cut;
  reading->trailing_commas = json.trailing_commas();
  reading->repairs = repairs_in(block.first_line, block.last_line, page.repairs);
  reading->held_by_any.resize(reading->repairs.size());
  if (!reading->repairs.empty())
    each_recipe(json, survey, [&](const Json& value) {
      if (!has_schema_title(value, page.nodes)) return;
      const std::vector<bool> held = repairs_held(value, reading->repairs);
      for (std::size_t i = 0; i < held.size(); ++i) reading->held_by_any[i] = reading->held_by_any[i] || held[i];
    });
  std::size_t found = 0;
  each_recipe(json, survey, [&](Json& value) {
    ++found;
    page.out.found(std::move(value), [reading, &page](const Json& one) { return read_recipe(one, *reading, page); });
  });
  if (survey.read.cut && found == 0) page.out.problem(place.told_at, place.told_within + cut_warning());
}

// How much of a page's JSON is read once, its recipes held built until
// every block is surveyed; blocks past it are read a second time instead,
// so that a large page is not held built whole.
constexpr std::size_t kHeldBlockText = 256 * 1024;

// Each block is read in passes over its text: a survey of what its objects
// are, which holds the recipes of a small block built; then the nodes that
// references name (from every block, as a reference may name one of a
// later block); then the recipes of a large block, none building more than
// one recipe or node at a time. Each recipe is read and given in turn, the
// last once the text of the page is gone.
std::size_t read_page(std::string page, bool json, const std::string& name, std::optional<Charset> from,
                      const InputEvents& events) {
  std::vector<Repair> repairs;
  PageBlocks read;
  read_blocks(page, json, from, repairs, read);
  const bool had_blocks = !read.blocks.empty();
  const std::string url = std::move(read.scripts.url);
  std::vector<BlockJson> texts;
  std::vector<BlockSurvey> surveys;
  texts.reserve(read.blocks.size());
  surveys.reserve(read.blocks.size());
  std::unordered_set<std::string> references;
  std::size_t held = 0;
  for (const Block& block : read.blocks) {
    texts.emplace_back(block.text);
    const std::size_t size = texts.back().text().size();
    const bool keep = held + size <= kHeldBlockText;
    if (keep) held += size;
    surveys.emplace_back(texts.back().text(), references, keep);
    // Read again without the trailing commas only where it does not
    // parse: a block that parses is read once, as it stands.
    if (!surveys.back().read.parses && texts.back().drop_trailing_commas()) {
      surveys.pop_back();
      surveys.emplace_back(texts.back().text(), references, keep);
    }
  }
  Nodes nodes(std::move(references));
  for (std::size_t n = 0; n < texts.size(); ++n)
    if (surveys[n].read.parses) nodes.add(texts[n], surveys[n]);
  PageRecipes out(events);
  const PageContext context{nodes, url, repairs, from.value_or(Charset::kCp1252), out};
  for (std::size_t n = 1; n <= texts.size(); ++n) {
    const BlockPlace place = block_place(name, json, n, read.blocks[n - 1].first_line);
    if (surveys[n - 1].read.parses)
      read_block(read.blocks[n - 1], texts[n - 1], surveys[n - 1], place, context);
    else if (!trim(read.blocks[n - 1].text).empty())
      out.problem(fault_place(name, read.blocks[n - 1], texts[n - 1], surveys[n - 1].read.stopped_at, place),
                  place.told_within + "the JSON does not parse");
  }
  std::vector<BlockSurvey>().swap(surveys);
  std::vector<BlockJson>().swap(texts);
  read = PageBlocks();
  std::string().swap(page);
  out.read_pending();
  if (out.given() == 0)
    events.problem(name, json ? "holds no schema.org Recipe"
                              : had_blocks ? "holds no schema.org Recipe in its JSON-LD"
                                           : "holds no JSON-LD block, so no recipe that can be read");
  return out.given();
}

}  // namespace

bool is_json_document(std::string_view document) {
  std::string_view start = trim(document);
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  return start.starts_with('{') || start.starts_with('[');
}

std::size_t read_json_file(std::string file, const std::string& name, std::optional<Charset> from,
                           const InputEvents& events) {
  return read_page(std::move(file), true, name, from, events);
}

std::size_t read_web_page(std::string page, const std::string& name, std::optional<Charset> from,
                          const InputEvents& events) {
  return read_page(std::move(page), false, name, from, events);
}
