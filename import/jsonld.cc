// JSON-LD recipes, read with nlohmann-json from the blocks a page holds.
#include "import/jsonld.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <forward_list>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "import/html_text.h"
#include "import/json_reader.h"
#include "import/quantities.h"
#include "import/text_fields.h"
#include "text/byte_words.h"

namespace {

// Members are looked up by views, which are compared with no strlen.
using namespace std::string_view_literals;

// Each line's blanks collapsed and control characters dropped; a run of
// empty lines kept as one paragraph break ("\n\n"). Made in place, so
// that a long text is not held twice: a line of UTF-8 never grows as it is
// cleaned. Should one grow (a stray byte made UTF-8), the rest is made
// apart, never over what is still to be read.
std::string tidy_text(std::string text) {
  std::string line, out;  // `out` only once the text outgrows its place
  std::size_t made = 0, read = 0, dropped = 0;
  bool paragraph_ends = false;
  while (read < text.size()) {
    const std::size_t end = std::min(text.find('\n', read), text.size());
    // Cleaned, a line holds no blank but spaces, which squeezing trims.
    clean_text_into(std::string_view(text).substr(read, end - read), Charset::kCp1252, dropped, line);
    squeeze(line);
    read = end + 1;
    if (line.empty()) {
      paragraph_ends = true;
      continue;
    }
    const std::string_view gap = made == 0 && out.empty() ? "" : paragraph_ends ? "\n\n" : "\n";
    paragraph_ends = false;
    if (out.empty() && made + gap.size() + line.size() <= std::min(read, text.size())) {
      made = std::copy(line.begin(), line.end(), std::copy(gap.begin(), gap.end(), text.begin() + made)) - text.begin();
      continue;
    }
    if (out.empty()) out.assign(text, 0, made);
    out.append(gap).append(line);
  }
  if (!out.empty()) return out;
  text.resize(made);
  return text;
}

// Whether `text` is one line that html_text and tidy_text both give back
// as it is, as most fields are: UTF-8 without a control character, a
// no-break space, markup, a reference, or blanks at its ends or doubled.
bool is_plain_line(std::string_view text) {
  // What each byte is: one sweep ORs them, with no branch per byte of
  // the words that need it.
  // 0xC2 leads U+0080 to U+00BF, of which only the C1 controls and the
  // no-break space are tidied: "\u00bd" is not.
  enum : unsigned char { kAscii = 0, kHigh = 1, kStop = 2, kLatinLead = 4 };
  static constexpr auto kKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (std::size_t byte = 0; byte < kinds.size(); ++byte)
      kinds[byte] = byte < 0x20 || byte == 0x7F || byte == '<' || byte == '&' ? kStop
                    : byte == 0xC2                                            ? kHigh | kLatinLead
                    : byte >= 0x80                                            ? kHigh
                                                                              : kAscii;
    return kinds;
  }();
  // Most of a field is printable ASCII without markup, which is passed
  // over eight bytes at a time: such bytes' kind is kAscii. Each word's
  // blanks are marked too, with those of the word before, for two that
  // stand together.
  unsigned char seen = kAscii;
  std::uint64_t blanks_before = 0, doubled = 0;
  std::size_t swept = 0;
  for (; swept + 8 <= text.size(); swept += 8) {
    const std::uint64_t word = load_word(text.data() + swept);
    if (!is_printable_ascii(word) || (bytes_equal(word, '<') | bytes_equal(word, '&')))
      for (const char c : text.substr(swept, 8)) seen |= kKinds[static_cast<unsigned char>(c)];
    const std::uint64_t blanks = exact_bytes_equal(word, ' ');
    doubled |= (blanks & (blanks >> 8)) | (blanks & (blanks_before >> 56));
    blanks_before = blanks;
  }
  for (const char c : text.substr(swept)) {
    seen |= kKinds[static_cast<unsigned char>(c)];
    const std::uint64_t blank = c == ' ' ? 0x80 : 0;
    doubled |= blank & (blanks_before >> 56);
    blanks_before = blank << 56;
  }
  if ((seen & kStop) || doubled || text.empty() || text.front() == ' ' || text.back() == ' ') return false;
  if (seen & kLatinLead)
    for (std::size_t at = text.find('\xC2'); at != std::string_view::npos; at = text.find('\xC2', at + 1))
      if (at + 1 == text.size() || static_cast<unsigned char>(text[at + 1]) <= 0xA0) return false;
  return !(seen & kHigh) || is_valid_utf8(text);
}

// The parts of `text` between each `separator`, trimmed, empty ones left out.
std::vector<std::string> parts_of(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    if (std::string_view part = trim(text.substr(0, end)); !part.empty()) parts.emplace_back(part);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + separator.size());
  }
  return parts;
}

// Every line and paragraph break made a blank: each line trimmed, empty
// ones left out. Made in place, as the text never grows: a long field is
// not held twice.
std::string one_line(std::string text) {
  std::size_t made = 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // What is written lies before `line`, which lies before `rest`.
    if (const std::string_view line = trim(rest.substr(0, end)); !line.empty()) {
      if (made > 0) text[made++] = ' ';
      std::memmove(text.data() + made, line.data(), line.size());
      made += line.size();
    }
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  text.resize(made);
  return text;
}

// The first `length` bytes of one_line(text), or all of it if shorter,
// made of no more of `text` than it takes: one_line of a text's start is
// the start of one_line of the text.
std::string one_line_start(std::string_view text, std::size_t length) {
  for (std::size_t taken = length + 1;; taken *= 2) {
    std::string start = one_line(std::string(text.substr(0, taken)));
    if (start.size() >= length || taken >= text.size()) return start.substr(0, length);
  }
}

// Whether a byte of `text` is a control character (below 0x20), as most
// blocks hold none: one sweep that keeps no state, eight bytes at a time,
// the marks of four words gathered before they are tested.
bool holds_control(std::string_view text) {
  return unmarked_length(text, [](std::uint64_t word) { return bytes_below(word, 0x20); }) < text.size();
}

// Where the strings of a JSON text stand, told a byte at a time, for the
// mending of what real pages hold and JSON forbids.
class JsonStrings {
 public:
  // Whether `c`, the text's next byte, stands in a string (its quotes do).
  bool holds(char c) {
    if (escaped_) {
      escaped_ = false;
    } else if (in_string_ && c == '\\') {
      escaped_ = true;
    } else if (c == '"') {
      in_string_ = !in_string_;
      return true;
    }
    return in_string_;
  }

 private:
  bool in_string_ = false, escaped_ = false;
};

// Raw control characters inside JSON strings escaped, which real pages
// hold and JSON forbids; everything else is left to the parser. Nothing
// when there are none, so that a block is not copied for nothing.
std::optional<std::string> escaped_raw_controls(std::string_view text) {
  std::optional<std::string> out;
  if (!holds_control(text)) return out;
  JsonStrings strings;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    if (strings.holds(c) && byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      if (!out) out.emplace(text.substr(0, at));
      out->append("\\u00").push_back(kHex[byte >> 4]);
      out->push_back(kHex[byte & 0xF]);
      continue;
    }
    if (out) out->push_back(c);
  }
  return out;
}

// The text without its trailing commas, which JSON forbids and browsers
// and search engines take: those that stand outside strings before only
// blanks and a "}" or "]". Nothing where there are none; `dropped` counts
// them.
std::optional<std::string> without_trailing_commas(std::string_view text, std::size_t& dropped) {
  std::optional<std::string> out;
  JsonStrings strings;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (!strings.holds(c) && c == ',') {
      const std::size_t next = text.find_first_not_of(" \t\n\r", at + 1);
      if (next != std::string_view::npos && (text[next] == '}' || text[next] == ']')) {
        if (!out) out.emplace(text.substr(0, at));
        ++dropped;
        continue;
      }
    }
    if (out) out->push_back(c);
  }
  return out;
}

// The JSON inside the wrappers pages put around a script's text: a comment,
// a CDATA section, or one hidden from scripts ("//<![CDATA[ ... //]]>").
std::string_view unwrapped(std::string_view body) {
  struct Wrapper {
    std::string_view open, close;
  };
  static constexpr Wrapper kWrappers[] = {
      {"//<![CDATA[", "//]]>"}, {"/*<![CDATA[*/", "/*]]>*/"}, {"<![CDATA[", "]]>"}, {"<!--", "-->"}};
  for (bool found = true; found;) {
    found = false;
    body = trim(body);
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    for (const Wrapper& wrapper : kWrappers)
      if (body.starts_with(wrapper.open)) {
        body.remove_prefix(wrapper.open.size());
        found = true;
        break;
      }
    body = trim(body);
    for (const Wrapper& wrapper : kWrappers)
      if (body.ends_with(wrapper.close)) {
        body.remove_suffix(wrapper.close.size());
        found = true;
        break;
      }
  }
  return body;
}

// The JSON of a block, read in place where it can be: a copy is made only
// of one escaped as HTML or holding raw control characters.
class BlockJson {
 public:
  explicit BlockJson(std::string_view text) : json_(unwrapped(text)) {
    if (json_.starts_with("{&quot;") || json_.starts_with("[&quot;") || json_.starts_with("[{&quot;"))
      changed_ = html_text(std::string(json_));
    if (std::optional<std::string> escaped = escaped_raw_controls(text_())) changed_ = std::move(escaped);
  }
  std::string_view text() const { return text_(); }
  // Drops the trailing commas of a text that does not parse; whether it
  // held any.
  bool drop_trailing_commas() {
    if (std::optional<std::string> mended = without_trailing_commas(text_(), trailing_commas_))
      changed_ = std::move(mended);
    return trailing_commas_ > 0;
  }
  std::size_t trailing_commas() const { return trailing_commas_; }

 private:
  std::string_view text_() const { return changed_ ? std::string_view(*changed_) : json_; }
  std::string_view json_;
  std::optional<std::string> changed_;
  std::size_t trailing_commas_ = 0;  // dropped
};

// The field whose parts a recipe gives in the order of its page, which
// the reading of a block keeps.
constexpr std::string_view kNutritionField = "nutrition";

// A schema.org name without the prefix of its IRI or of its vocabulary
// ("https://schema.org/VeganDiet", "schema:VeganDiet"), where it has one.
std::string_view without_schema_prefix(std::string_view name) {
  for (std::string_view prefix : {"http://schema.org/", "https://schema.org/", "schema:"})
    if (name.size() > prefix.size() && equals_ignoring_case(name.substr(0, prefix.size()), prefix))
      name.remove_prefix(prefix.size());
  return name;
}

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

std::string_view id_text(const Json* id) {
  return id && id->is_string() ? std::string_view(id->get_ref<const std::string&>()) : std::string_view();
}

std::string id_of(const Json& value) { return std::string(id_text(member_of(value, "@id"sv))); }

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
  BlockSurvey(std::string_view json, std::unordered_set<std::string>& references, bool keep_recipes)
      : keeps_recipes_(keep_recipes) {
    read = walk_json(json, *this, kNutritionField);
    if (read.parses) references.merge(references_);
    else kept.clear();
  }
  bool build(std::size_t) override { return keeps_recipes_; }
  void built(Json value) override {
    if (awaits_value_) kept.back().value = std::move(value);
    awaits_value_ = false;
  }
  void ends(std::size_t ordinal, const ObjectHead& head) override {
    if (ordinal >= recipes.size()) make_room_for(ordinal);
    recipes[ordinal] = head.type && names_recipe(*head.type);
    if (recipes[ordinal] && keeps_recipes_) keep(ordinal, head);
    const std::string_view id = id_text(head.id);
    if (id.empty()) return;
    const bool alone = !head.type && !head.others;
    nodes[ordinal] = !alone;
    if (alone) references_.emplace(id);
  }

  // Whether the recipes kept are whole: one that held another lost it
  // when that was taken, so a second reading builds them instead.
  bool keeps_recipes() const { return keeps_recipes_ && !nested_; }

  JsonRead read;
  std::vector<bool> recipes, nodes;
  std::vector<KeptRecipe> kept;

 private:
  // A Recipe ends after those within it, which are part of it: any kept
  // with a later number, taken out of it already. The object asked for is
  // given whole next, so it is taken then; one within it is taken out of
  // it now, not copied.
  void keep(std::size_t ordinal, const ObjectHead& head) {
    if (!kept.empty() && kept.back().ordinal > ordinal) nested_ = true;
    awaits_value_ = head.asked;
    kept.push_back({ordinal, head.asked ? Json() : std::move(*head.value)});
  }

  // Objects are numbered as they start and heard as they end, so the
  // numbers pass the marks one object at a time: the marks grow to twice
  // their room instead, and first to a word of marks, which holds the
  // objects of most blocks; those past the last object are left unset.
  void make_room_for(std::size_t ordinal) {
    constexpr std::size_t kFirstRoom = 64;
    const std::size_t size = std::max({ordinal + 1, 2 * recipes.size(), kFirstRoom});
    recipes.resize(size);
    nodes.resize(size);
  }

  std::unordered_set<std::string> references_;
  const bool keeps_recipes_;
  bool awaits_value_ = false;
  bool nested_ = false;  // a Recipe held another
};

// The nodes of a page named by "@id", so that a reference {"@id": ...}
// reads as the node it names. Only nodes that a reference names are kept.
class Nodes final : public JsonWalker {
 public:
  Nodes(std::unordered_set<std::string> references) : references_(std::move(references)) {}

  // Reads the nodes of a block that parses.
  void add(const BlockJson& json, const BlockSurvey& survey) {
    if (references_.empty()) return;
    survey_ = &survey;
    walk_json(json.text(), *this, kNutritionField);
  }
  bool build(std::size_t ordinal) override { return survey_->nodes[ordinal]; }
  void built(Json value) override {
    kept_.push_front(std::move(value));
    if (!add_named(kept_.front())) kept_.pop_front();
  }
  void ends(std::size_t, const ObjectHead&) override {}

  static bool is_reference(const Json& value) { return value.is_object() && value.size() == 1 && !id_of(value).empty(); }
  // The node a reference names; the value itself if it is none, or names
  // none the page holds.
  const Json& resolved(const Json& value) const {
    if (!is_reference(value)) return value;
    const auto found = by_id_.find(id_of(value));
    return found == by_id_.end() ? value : *found->second;
  }

 private:
  // Names each node in `value` that a reference names, the first of an
  // "@id" given twice; whether it named any.
  bool add_named(const Json& value) {
    if (!value.is_structured()) return false;
    bool named = false;
    if (value.is_object() && value.size() > 1)
      if (std::string id = id_of(value); references_.contains(id)) named = by_id_.emplace(std::move(id), &value).second;
    for (const Json& one : value) named = add_named(one) || named;
    return named;
  }

  std::unordered_set<std::string> references_;
  const BlockSurvey* survey_ = nullptr;
  // Where each node stays while the page is read: a list, which takes no
  // room before a node is kept, as most pages keep none.
  std::forward_list<Json> kept_;
  std::unordered_map<std::string, const Json*> by_id_;
};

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
    read_title();
    if (recipe_.title.empty()) recipe_.title = line_of(field(Field::kHeadline));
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

 private:
  // The first name is the title; others are said.
  void read_title() {
    const Json& names = field(Field::kName);
    recipe_.title = line_of(names);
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

// A byte that is not UTF-8, read alone in the fallback code page.
struct Repair {
  std::size_t line;
  unsigned char byte;
  std::string read_as;
};

const char* code_page_name(Charset page) {
  switch (page) {
    case Charset::kUtf8: return "UTF-8";
    case Charset::kCp437: return "code page 437";
    case Charset::kLatin1: return "Latin-1";
    case Charset::kCp1252: return "Windows-1252";
  }
  return "";
}

// `bytes` as UTF-8: valid sequences as they are, each other byte as its
// character in `page`, told in `repairs` with its line.
std::string repaired_utf8(std::string_view bytes, Charset page, std::vector<Repair>& repairs) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t line = 1, counted = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t ascii = ascii_prefix_length(bytes.substr(at));
    const std::size_t length = ascii > 0 ? ascii : utf8_sequence_length(bytes.substr(at));
    if (length > 0) {
      out.append(bytes.substr(at, length));
      at += length;
      continue;
    }
    line += static_cast<std::size_t>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(counted),
                                                bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    counted = at;
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    std::string read_as;
    append_utf8(code_page_character(byte, page), read_as);
    out.append(read_as);
    repairs.push_back({line, byte, std::move(read_as)});
  }
  return out;
}

// The name libxml2 knows a code page by.
const char* libxml_encoding_name(Charset page) {
  switch (page) {
    case Charset::kUtf8: return "UTF-8";
    case Charset::kCp437: return "IBM437";
    case Charset::kLatin1: return "ISO-8859-1";
    case Charset::kCp1252: return "windows-1252";
  }
  return nullptr;
}

// A block of the page, and the page's lines it stands on.
struct Block {
  std::string_view text;
  std::size_t first_line = 0, last_line = 0;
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
      read.blocks.push_back({block.text, block.first_line, block.last_line});
    return;
  }
  const auto lines = static_cast<std::size_t>(std::count(page.begin(), page.end(), '\n')) + 1;
  if (is_valid_utf8(page)) return read.blocks.push_back({page, 1, lines});
  read.repaired = repaired_utf8(page, from.value_or(Charset::kCp1252), repairs);
  std::string().swap(page);
  read.blocks.push_back({read.repaired, 1, lines});
}

void tell_repair(const Repair& repair, Charset fallback, ImportedRecipe& recipe) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string one =
      std::string("byte 0x") + kHex[repair.byte >> 4] + kHex[repair.byte & 0xF] + " as \"" + repair.read_as + "\"";
  std::vector<ImportWarning>& warnings = recipe.warnings;
  if (!warnings.empty() && warnings.back().line == repair.line && warnings.back().what.starts_with("not UTF-8"))
    warnings.back().what += ", " + one;
  else
    warnings.push_back({repair.line, std::string("not UTF-8, read as ") + code_page_name(fallback) + ": " + one});
}

// The stray bytes on the lines of `block`.
std::span<const Repair> repairs_in(const Block& block, const std::vector<Repair>& repairs) {
  auto line_before = [](const Repair& repair, std::size_t line) { return repair.line < line; };
  const auto first = std::lower_bound(repairs.begin(), repairs.end(), block.first_line, line_before);
  const auto end = std::lower_bound(first, repairs.end(), block.last_line + 1, line_before);
  return {first, end};
}

// Which of `repairs` the JSON of `value` holds the character of.
std::vector<bool> repairs_held(const Json& value, std::span<const Repair> repairs) {
  std::vector<bool> held(repairs.size());
  if (repairs.empty()) return held;
  const std::string json = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::unordered_set<std::string_view> characters;
  for (std::size_t at = 0; at < json.size();) {
    const std::size_t length = std::max<std::size_t>(1, utf8_sequence_length(std::string_view(json).substr(at)));
    characters.insert(std::string_view(json).substr(at, length));
    at += length;
  }
  for (std::size_t i = 0; i < repairs.size(); ++i) held[i] = characters.contains(repairs[i].read_as);
  return held;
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

using RecipeFound = std::function<void(Json&)>;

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

// Each Recipe of a block that parses, as RecipeFinder gives them: those
// its survey kept, else those a new reading builds. `found` may take the
// value it is given.
void each_recipe(const BlockJson& json, BlockSurvey& survey, const RecipeFound& found) {
  if (!survey.keeps_recipes()) return RecipeFinder(survey, found).find(json);
  FirstOfEachId ids;
  for (KeptRecipe& recipe : survey.kept)
    if (ids.first(recipe.value)) found(recipe.value);
}

// The Recipe values of a page, each read once the next is found or the
// page's text is gone, so that the one large recipe of a page is read
// once the page, the parser's buffers and the JSON reader's are let go,
// and given once its value is. A problem is told in its turn.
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
    if (recipe.title.empty()) return events_.problem(recipe.origin, "a Recipe without a name");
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
  std::string where;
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
  ImportedRecipe recipe = RecipeReader(value, page.nodes).read(block.where, page.page_url);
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
                const std::string& where, const PageContext& page) {
  auto reading = std::make_shared<BlockReading>();
  reading->where = where;
  reading->cut = survey.read.cut;
  reading->trailing_commas = json.trailing_commas();
  reading->repairs = repairs_in(block, page.repairs);
  reading->held_by_any.resize(reading->repairs.size());
  if (!reading->repairs.empty())
    each_recipe(json, survey, [&](const Json& value) {
      if (RecipeReader(value, page.nodes).read(where, page.page_url).title.empty()) return;
      const std::vector<bool> held = repairs_held(value, reading->repairs);
      for (std::size_t i = 0; i < held.size(); ++i) reading->held_by_any[i] = reading->held_by_any[i] || held[i];
    });
  std::size_t found = 0;
  each_recipe(json, survey, [&](Json& value) {
    ++found;
    page.out.found(std::move(value), [reading, &page](const Json& one) { return read_recipe(one, *reading, page); });
  });
  if (survey.read.cut && found == 0) page.out.problem(where, cut_warning());
}

// How much of a page's JSON is read once, its recipes held built until
// every block is surveyed; blocks past it are read a second time instead,
// so that a large page is not held built whole.
constexpr std::size_t kHeldBlockText = 256 * 1024;

bool is_json(const std::string& page) {
  std::string_view start = trim(page);
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  return start.starts_with('{') || start.starts_with('[');
}

}  // namespace

// Each block is read in passes over its text: a survey of what its objects
// are, which holds the recipes of a small block built; then the nodes that
// references name (from every block, as a reference may name one of a
// later block); then the recipes of a large block, none building more than
// one recipe or node at a time. Each recipe is read and given in turn, the
// last once the text of the page is gone.
std::size_t read_web_page(std::string page, const std::string& name, std::optional<Charset> from,
                          const InputEvents& events) {
  const bool json = is_json(page);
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
    const std::string where = json ? name : name + ": block " + std::to_string(n);
    if (surveys[n - 1].read.parses)
      read_block(read.blocks[n - 1], texts[n - 1], surveys[n - 1], where, context);
    else if (!trim(read.blocks[n - 1].text).empty())
      out.problem(where, "the JSON does not parse");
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
