// The type codes of recipes: the built-in table of common categories,
// the user's table and a code forced for every recipe.
#include "import/type_codes.h"

#include "import/output_text.h"
#include "import/text_fields.h"
#include "translate/recipe_format.h"

namespace {

// Common categories and their codes; a category matches a row as a whole
// or by one of its words. The codes of the bundled examples are among them.
struct Category {
  std::string_view name, code;
};
// The rows are tried from the top and the first match wins, so their order decides a category that
// holds two known words: "chicken soup" gets SP, because "soup" stands above "chicken". Names must
// be lower case, as they are compared with lowered categories.
constexpr Category kCategories[] = {
    {"soup", "SP"},        {"soups", "SP"},       {"stew", "SP"},        {"stews", "SP"},
    {"salad", "SL"},       {"salads", "SL"},      {"bread", "BR"},       {"breads", "BR"},
    {"dessert", "DS"},     {"desserts", "DS"},    {"pie", "DS"},         {"pies", "DS"},
    {"drink", "DR"},       {"drinks", "DR"},      {"beverage", "DR"},    {"beverages", "DR"},
    {"cocktail", "DR"},    {"cocktails", "DR"},   {"main dish", "MC"},   {"main course", "MC"},
    {"main", "MC"},        {"mains", "MC"},       {"entree", "MC"},      {"entrees", "MC"},
    {"dinner", "MC"},      {"eggs", "EG"},        {"egg", "EG"},         {"sauce", "SC"},
    {"sauces", "SC"},      {"dressing", "SC"},    {"dressings", "SC"},   {"baking", "BK"},
    {"cake", "BK"},        {"cakes", "BK"},       {"cookie", "BK"},      {"cookies", "BK"},
    {"biscuits", "BK"},    {"scones", "BK"},      {"appetizer", "AP"},   {"appetizers", "AP"},
    {"starter", "AP"},     {"starters", "AP"},    {"snack", "AP"},       {"snacks", "AP"},
    {"side dish", "SD"},   {"side", "SD"},        {"sides", "SD"},       {"vegetable", "VG"},
    {"vegetables", "VG"},  {"vegetarian", "VG"},  {"breakfast", "BF"},   {"brunch", "BF"},
    {"fish", "FS"},        {"seafood", "FS"},     {"meat", "MT"},        {"meats", "MT"},
    {"beef", "MT"},        {"pork", "MT"},        {"lamb", "MT"},        {"poultry", "PO"},
    {"chicken", "PO"},     {"pasta", "PA"},       {"rice", "PA"},        {"preserve", "PR"},
    {"preserves", "PR"},   {"jam", "PR"},         {"jams", "PR"},        {"candy", "DS"},
    {"candies", "DS"}};

// Whether `category` is `name`, or holds it as a word.
bool category_matches(const std::string& category, std::string_view name) {
  if (category == name) return true;
  // A hit inside a longer word does not end the search: in "eggplant and egg" the first "egg" is
  // followed by a letter, and the next one, after a blank, matches.
  for (std::size_t at = category.find(name); at != std::string::npos;
       at = category.find(name, at + 1)) {
    // Only lower-case ASCII letters and digits belong to a word, so both texts must be lowered
    // first; a capital, or a byte of a non-ASCII character, would count as a boundary.
    const auto boundary = [](char c) { return !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9'); };
    const bool start = at == 0 || boundary(category[at - 1]);
    const std::size_t end = at + name.size();
    if (start && (end == category.size() || boundary(category[end]))) return true;
  }
  return false;
}

// Whether `text` is UTF-8 without a blank or a control character (C0, DEL
// or C1).
bool is_printable_utf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = utf8_sequence_length(text);
    // A length of 0 means no valid sequence starts here; the check must come before the decoding
    // and the step forward.
    if (length == 0) return false;
    const char32_t code = decode_utf8(text, length);
    if (code <= ' ' || (code >= 0x7F && code < 0xA0)) return false;
    text.remove_prefix(length);
  }
  return true;
}
}  // namespace

// UTF-8 is checked first, since the counting and encoding that follow work on characters. An empty
// code passes that check and is refused by its count of 0.
std::optional<std::string> TypeCodes::encoded(std::string_view code) const {
  if (!is_printable_utf8(code)) return std::nullopt;
  const std::size_t characters = utf8_width(code);
  OutputText out(charset_);
  std::string bytes = out.encode(code);
  // Characters and bytes are both limited, as they differ by character set: three characters with
  // two accented ones take 3 bytes in code page 437 but 5 in UTF-8. A character the set lacks is
  // found by the encoder's count of unknowns.
  if (characters == 0 || characters > kLongestTypeCode || bytes.size() > kLongestTypeCode ||
      out.take_unknown() != 0)
    return std::nullopt;
  return bytes;
}

bool TypeCodes::force(std::string_view code) {
  // A refused code also clears one forced earlier.
  forced_ = encoded(code);
  return forced_.has_value();
}

std::size_t TypeCodes::add_user_table(std::string_view text) {
  std::size_t number = 0;
  while (!text.empty()) {
    // Blank lines and comments are counted too, so the number returned is the line's place in the
    // text, from 1; that leaves 0 free to mean success.
    ++number;
    const std::size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (trim(line).empty() || trim(line).front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return number;
    std::string category = lower_ascii(trim(std::string_view(line).substr(0, equals)));
    std::optional<std::string> code = encoded(trim(std::string_view(line).substr(equals + 1)));
    // Reading stops at the first bad line, but the rows before it stay in the table. An empty
    // category must not get in, as an empty name is found in every text.
    if (category.empty() || !code) return number;
    user_.emplace_back(std::move(category), std::move(*code));
  }
  return 0;
}

std::string TypeCodes::code_for(const std::vector<std::string>& categories) const {
  if (forced_) return *forced_;
  // Most runs have no table of their own: no category is lowered for it.
  if (!user_.empty()) {
    // The user's rows are tried against all the categories before any built-in row is, so a later
    // category in the user's table beats an earlier one known only to the built-in table. Among
    // the user's rows the earliest added wins.
    for (const std::string& category : categories) {
      const std::string lower = lower_ascii(category);
      for (const auto& [name, code] : user_)
        if (category_matches(lower, name)) return code;
    }
  }
  for (const std::string& category : categories) {
    const std::string lower = lower_ascii(category);
    for (const Category& known : kCategories)
      if (category_matches(lower, known.name)) return std::string(known.code);
  }
  return std::string(kDefaultTypeCode);
}
