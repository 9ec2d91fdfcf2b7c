// The graph of a page's JSON-LD: which objects of a block are Recipes and
// which are nodes named by "@id" (BlockSurvey), the nodes that references
// name (Nodes), and each Recipe of a block built in its turn.
#pragma once

#include <cstddef>
#include <forward_list>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "import/block_json.h"
#include "import/json_reader.h"

// The field whose parts a recipe gives in the order of its page, which
// the reading of a block keeps.
constexpr std::string_view kNutritionField = "nutrition";

// A schema.org name without the prefix of its IRI or of its vocabulary
// ("https://schema.org/VeganDiet", "schema:VeganDiet"), where it has one.
std::string_view without_schema_prefix(std::string_view name);
// An object's member, or none (also of what is no object).
const Json* member_of(const Json& object, std::string_view key);
// Its "@id", if a string; else empty.
std::string id_of(const Json& value);

// A Recipe object of a block, by its number, as built.
struct KeptRecipe {
  std::size_t ordinal = 0;
  Json value;
};

// What the first reading of a block learns: whether it parses, and which
// of its objects are Recipes, and which are nodes named by "@id" (with
// other members), by their number. A block read with its recipes kept is
// built whole as it is read, and keeps each Recipe not within another,
// in the order they start; of another block, or one where a Recipe holds
// another, a second reading builds them.
class BlockSurvey final : public JsonWalker {
 public:
  // The "@id"s that references name, in a block that parses, are added
  // to `references`.
  BlockSurvey(std::string_view json, std::unordered_set<std::string>& references, bool keep_recipes);
  bool build(std::size_t) override { return keeps_recipes_; }
  void built(Json value) override;
  void ends(std::size_t ordinal, const ObjectHead& head) override;

  // Whether the recipes kept are whole: one that held another lost it
  // when that was taken, so a second reading builds them instead.
  bool keeps_recipes() const { return keeps_recipes_ && !nested_; }

  JsonRead read;
  std::vector<bool> recipes, nodes;
  std::vector<KeptRecipe> kept;

 private:
  void keep(std::size_t ordinal, const ObjectHead& head);
  void make_room_for(std::size_t ordinal);

  std::unordered_set<std::string> references_;
  const bool keeps_recipes_;
  bool awaits_value_ = false;
  bool nested_ = false;  // a Recipe held another
};

// The nodes of a page named by "@id", so that a reference {"@id": ...}
// reads as the node it names. Only nodes that a reference names are kept.
class Nodes final : public JsonWalker {
 public:
  explicit Nodes(std::unordered_set<std::string> references) : references_(std::move(references)) {}

  // Reads the nodes of a block that parses.
  void add(const BlockJson& json, const BlockSurvey& survey);
  bool build(std::size_t ordinal) override { return survey_->nodes[ordinal]; }
  void built(Json value) override;
  void ends(std::size_t, const ObjectHead&) override {}

  static bool is_reference(const Json& value);
  // The node a reference names; the value itself if it is none, or names
  // none the page holds.
  const Json& resolved(const Json& value) const;

 private:
  bool add_named(const Json& value);

  std::unordered_set<std::string> references_;
  const BlockSurvey* survey_ = nullptr;
  // Where each node stays while the page is read: a list, which takes no
  // room before a node is kept, as most pages keep none.
  std::forward_list<Json> kept_;
  std::unordered_map<std::string, const Json*> by_id_;
};

using RecipeFound = std::function<void(Json&)>;

// Each Recipe of a block that parses, wherever it stands but not within
// another Recipe, one that stands twice (by its "@id") once: those its
// survey kept, else those a new reading builds. `found` may take the
// value it is given.
void each_recipe(const BlockJson& json, BlockSurvey& survey, const RecipeFound& found);
