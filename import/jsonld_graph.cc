// A block's survey, its nodes and its recipes, each a walk of its JSON.
#include "import/jsonld_graph.h"

#include <algorithm>

#include "import/text_fields.h"

namespace {

// Members are looked up by views, which are compared with no strlen.
using namespace std::string_view_literals;

// "Recipe", also as schema.org's IRI or with its prefix.
bool is_recipe_type_name(std::string_view type) {
  // Each such name ends in "Recipe", but for blanks, and most types a
  // page names (steps, people, images) do not: they are told at a glance,
  // before any prefix is looked for.
  constexpr std::string_view kRecipe = "Recipe";
  if (const std::string_view name = trim(type);
      name.size() < kRecipe.size() || !equals_ignoring_case(name.substr(name.size() - kRecipe.size()), kRecipe))
    return false;
  return equals_ignoring_case(trim(without_schema_prefix(type)), kRecipe);
}

// Whether an "@type" names a Recipe, alone or in a list.
bool names_recipe(const Json& type) {
  if (type.is_string()) return is_recipe_type_name(type.get_ref<const std::string&>());
  if (type.is_array())
    for (const Json& one : type)
      if (one.is_string() && is_recipe_type_name(one.get_ref<const std::string&>())) return true;
  return false;
}

std::string_view id_text(const Json* id) {
  return id && id->is_string() ? std::string_view(id->get_ref<const std::string&>()) : std::string_view();
}

// Whether a Recipe is the first that stands where its "@id" says.
class FirstOfEachId {
 public:
  bool first(const Json& recipe) {
    std::string id = id_of(recipe);
    return id.empty() || ids_.insert(std::move(id)).second;
  }

 private:
  std::unordered_set<std::string> ids_;
};

// The Recipe objects of a block that parses, each built in its turn:
// wherever they stand, but not within another Recipe; one that stands
// twice (by its "@id") once.
class RecipeFinder final : public JsonWalker {
 public:
  RecipeFinder(const BlockSurvey& survey, const RecipeFound& found) : survey_(survey), found_(found) {}
  void find(const BlockJson& json) { walk_json(json.text(), *this, kNutritionField); }
  bool build(std::size_t ordinal) override { return survey_.recipes[ordinal]; }
  void built(Json value) override {
    if (ids_.first(value)) found_(value);
  }
  void ends(std::size_t, const ObjectHead&) override {}

 private:
  const BlockSurvey& survey_;
  const RecipeFound& found_;
  FirstOfEachId ids_;
};

}  // namespace

// A schema.org name without the prefix of its IRI or of its vocabulary
// ("https://schema.org/VeganDiet", "schema:VeganDiet"), where it has one.
std::string_view without_schema_prefix(std::string_view name) {
  for (std::string_view prefix : {"http://schema.org/", "https://schema.org/", "schema:"})
    if (name.size() > prefix.size() && equals_ignoring_case(name.substr(0, prefix.size()), prefix))
      name.remove_prefix(prefix.size());
  return name;
}

// An object's member, or none (also of what is no object): found once,
// where asking whether it is there and then for it would look twice.
const Json* member_of(const Json& object, std::string_view key) {
  // The members' own map, searched without the JSON iterators' checks.
  // A few members, as a step or a value has, are looked through in
  // order: a name's size rules most of them out, where the tree compares
  // names whole at each turn.
  static constexpr std::size_t kFewMembers = 8;
  if (!object.is_object()) return nullptr;
  const Json::object_t& members = object.get_ref<const Json::object_t&>();
  if (members.size() > kFewMembers) {
    const auto found = members.find(key);
    return found == members.end() ? nullptr : &found->second;
  }
  for (const auto& [name, value] : members)
    if (name.size() == key.size() && name == key) return &value;
  return nullptr;
}

std::string id_of(const Json& value) { return std::string(id_text(member_of(value, "@id"sv))); }

void each_recipe(const BlockJson& json, BlockSurvey& survey, const RecipeFound& found) {
  if (!survey.keeps_recipes()) return RecipeFinder(survey, found).find(json);
  FirstOfEachId ids;
  for (KeptRecipe& recipe : survey.kept)
    if (ids.first(recipe.value)) found(recipe.value);
}


BlockSurvey::BlockSurvey(std::string_view json, std::unordered_set<std::string>& references, bool keep_recipes)
    : keeps_recipes_(keep_recipes) {
  read = walk_json(json, *this, kNutritionField);
  if (read.parses) references.merge(references_);
  else kept.clear();
}

void BlockSurvey::built(Json value) {
  if (awaits_value_) kept.back().value = std::move(value);
  awaits_value_ = false;
}

void BlockSurvey::ends(std::size_t ordinal, const ObjectHead& head) {
  if (ordinal >= recipes.size()) make_room_for(ordinal);
  recipes[ordinal] = head.type && names_recipe(*head.type);
  if (recipes[ordinal] && keeps_recipes_) keep(ordinal, head);
  const std::string_view id = id_text(head.id);
  if (id.empty()) return;
  const bool alone = !head.type && !head.others;
  nodes[ordinal] = !alone;
  if (alone) references_.emplace(id);
}

// A Recipe ends after those within it, which are part of it: any kept
// with a later number, taken out of it already. The object asked for is
// given whole next, so it is taken then; one within it is taken out of
// it now, not copied.
void BlockSurvey::keep(std::size_t ordinal, const ObjectHead& head) {
  if (!kept.empty() && kept.back().ordinal > ordinal) nested_ = true;
  awaits_value_ = head.asked;
  kept.push_back({ordinal, head.asked ? Json() : std::move(*head.value)});
}

// Objects are numbered as they start and heard as they end, so the
// numbers pass the marks one object at a time: the marks grow to twice
// their room instead, and first to a word of marks, which holds the
// objects of most blocks; those past the last object are left unset.
void BlockSurvey::make_room_for(std::size_t ordinal) {
  constexpr std::size_t kFirstRoom = 64;
  const std::size_t size = std::max({ordinal + 1, 2 * recipes.size(), kFirstRoom});
  recipes.resize(size);
  nodes.resize(size);
}

void Nodes::add(const BlockJson& json, const BlockSurvey& survey) {
  if (references_.empty()) return;
  survey_ = &survey;
  walk_json(json.text(), *this, kNutritionField);
}

void Nodes::built(Json value) {
  kept_.push_front(std::move(value));
  if (!add_named(kept_.front())) kept_.pop_front();
}

bool Nodes::is_reference(const Json& value) { return value.is_object() && value.size() == 1 && !id_of(value).empty(); }

const Json& Nodes::resolved(const Json& value) const {
  if (!is_reference(value)) return value;
  const auto found = by_id_.find(id_of(value));
  return found == by_id_.end() ? value : *found->second;
}

// Names each node in `value` that a reference names, the first of an
// "@id" given twice; whether it named any.
bool Nodes::add_named(const Json& value) {
  if (!value.is_structured()) return false;
  bool named = false;
  if (value.is_object() && value.size() > 1)
    if (std::string id = id_of(value); references_.contains(id)) named = by_id_.emplace(std::move(id), &value).second;
  for (const Json& one : value) named = add_named(one) || named;
  return named;
}
