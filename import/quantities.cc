// Reading amounts, units and durations.
#include "import/quantities.h"

#include <array>
#include <cctype>
#include <charconv>
#include <iterator>
#include <cstdint>

#include "import/text_fields.h"
#include "text/unicode.h"

namespace {

// Units a recipe writes after its amount, in lower case; the longest
// spellings first where one begins another.
constexpr std::array<std::string_view, 64> kUnits = {
    "tablespoons", "tablespoon", "teaspoons", "teaspoon", "kilograms", "kilogram",
    "milliliters", "millilitres", "milliliter", "millilitre", "liters", "litres", "liter",
    "litre", "grams", "gram", "ounces", "ounce", "pounds", "pound", "pints", "pint", "quarts",
    "quart", "gallons", "gallon", "cups", "cup", "tbsp.", "tbsp", "tbs", "tsp.", "tsp",
    "oz.", "oz", "lbs.", "lbs", "lb.", "lb", "kg", "ml", "cl", "dl", "l", "g", "pinches",
    "pinch", "dashes", "dash", "cloves", "clove", "cans", "can", "packages", "package",
    "slices", "slice", "sticks", "stick", "bunches", "bunch", "sprigs", "sprig", "handful"};

struct Vulgar {
  std::string_view utf8;
  std::string_view ascii;
};
constexpr Vulgar kVulgarFractions[] = {
    {"\u00BD", "1/2"}, {"\u00BC", "1/4"}, {"\u00BE", "3/4"}, {"\u2153", "1/3"},
    {"\u2154", "2/3"}, {"\u2155", "1/5"}, {"\u2156", "2/5"}, {"\u2157", "3/5"},
    {"\u2158", "4/5"}, {"\u2159", "1/6"}, {"\u215A", "5/6"}, {"\u215B", "1/8"},
    {"\u215C", "3/8"}, {"\u215D", "5/8"}, {"\u215E", "7/8"}, {"\u2150", "1/7"},
    {"\u2151", "1/9"}, {"\u2152", "1/10"}};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The fraction slash, made a plain one.
constexpr Vulgar kFractionSlash = {"\u2044", "/"};

// The vulgar fraction or fraction slash `text` starts with, if any.
const Vulgar* fraction_at(std::string_view text) {
  // Told apart by their first byte before the whole is compared: most
  // bytes past ASCII begin none of them.
  if (text.empty()) return nullptr;
  for (const Vulgar& vulgar : kVulgarFractions)
    if (vulgar.utf8.front() == text.front() && text.starts_with(vulgar.utf8)) return &vulgar;
  return text.starts_with(kFractionSlash.utf8) ? &kFractionSlash : nullptr;
}

// Where the first vulgar fraction or fraction slash of `text` starts, or
// its size if it holds none.
std::size_t first_fraction(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // Each of them begins with a byte past ASCII: ASCII goes a run at a time.
    at += ascii_prefix_length(text.substr(at));
    if (at == text.size() || fraction_at(text.substr(at))) return at;
    ++at;
  }
  return at;
}

// Vulgar fractions and the fraction slash as ASCII, a vulgar fraction
// right after a digit parted from it by a blank ("1½" is "1 1/2").
// Made in one copy, whether it holds any or not.
std::string ascii_fractions(std::string_view text) {
  const std::size_t first = first_fraction(text);
  if (first == text.size()) return std::string(text);
  std::string out(text.substr(0, first));
  out.reserve(text.size());
  std::string_view rest = std::string_view(text).substr(first);
  while (!rest.empty()) {
    if (const std::size_t ascii = ascii_prefix_length(rest)) {
      out.append(rest.substr(0, ascii));
      rest.remove_prefix(ascii);
    } else if (const Vulgar* fraction = fraction_at(rest)) {
      if (fraction != &kFractionSlash && !out.empty() && is_digit(out.back())) out.push_back(' ');
      out.append(fraction->ascii);
      rest.remove_prefix(fraction->utf8.size());
    } else {
      out.push_back(rest.front());
      rest.remove_prefix(1);
    }
  }
  return out;
}

// The length of a number at the start of `text`: digits, with a decimal
// point or a fraction slash and more digits.
std::size_t number_length(std::string_view text) {
  // ".5" is a number too.
  if (text.size() >= 2 && text[0] == '.' && is_digit(text[1])) return 1 + number_length(text.substr(1));
  std::size_t n = 0;
  while (n < text.size() && is_digit(text[n])) ++n;
  if (n == 0) return 0;
  if (n + 1 < text.size() && (text[n] == '.' || text[n] == ',' || text[n] == '/') &&
      is_digit(text[n + 1])) {
    n += 1;
    while (n < text.size() && is_digit(text[n])) ++n;
  }
  return n;
}

// The length of an amount: a number, a mixed number ("1 1/2"), or a range
// of them ("2-3", "2 - 3", "2 to 3").
std::size_t amount_length(std::string_view text) {
  std::size_t n = number_length(text);
  if (n == 0) return 0;
  // A mixed number: a whole number, a blank, a fraction.
  if (n < text.size() && text[n] == ' ') {
    const std::size_t fraction = number_length(text.substr(n + 1));
    if (fraction > 0 && text.substr(n + 1, fraction).find('/') != std::string_view::npos)
      n += 1 + fraction;
  }
  const std::string_view after = text.substr(n);
  for (std::string_view dash : {"-", " - ", " to ", "\u2013", " \u2013 "}) {
    // Told apart by the first byte before the whole is compared.
    if (after.empty() || after.front() != dash.front() || !after.starts_with(dash)) continue;
    const std::size_t second = amount_length(text.substr(n + dash.size()));
    if (second > 0) return n + dash.size() + second;
  }
  return n;
}

// The length of a unit at the start of `text`, with the blank after it, if
// a whole word there is one of the table.
std::size_t unit_length(std::string_view text) {
  // The units that begin with each letter, in the table's order: only
  // those of the text's first letter are compared.
  struct UnitsOfLetter {
    std::array<unsigned char, 12> units{};
    std::size_t count = 0;
  };
  static constexpr auto kByFirstLetter = [] {
    std::array<UnitsOfLetter, 26> by_letter{};
    for (std::size_t n = 0; n < kUnits.size(); ++n) {
      UnitsOfLetter& letter = by_letter.at(static_cast<std::size_t>(kUnits[n].front() - 'a'));
      letter.units.at(letter.count++) = static_cast<unsigned char>(n);
    }
    return by_letter;
  }();
  if (text.empty()) return 0;
  const char first = lower_ascii(text.front());
  if (first < 'a' || first > 'z') return 0;
  const UnitsOfLetter& letter = kByFirstLetter[static_cast<std::size_t>(first - 'a')];
  for (std::size_t n = 0; n < letter.count; ++n) {
    const std::string_view unit = kUnits[letter.units[n]];
    if (text.size() < unit.size()) continue;
    bool same = true;
    for (std::size_t i = 1; i < unit.size() && same; ++i) same = lower_ascii(text[i]) == unit[i];
    if (!same) continue;
    if (text.size() == unit.size()) return unit.size();
    const char after = text[unit.size()];
    if (after == ' ' || after == ',' || after == ')') return unit.size();
  }
  return 0;
}

// The number a duration's digits write: a whole one, as most are, read
// here; one with a decimal point read by the library.
double duration_number(std::string_view digits) {
  if (digits.find('.') != std::string_view::npos) return std::stod(std::string(digits));
  std::uint64_t whole = 0;
  for (const char digit : digits) whole = whole * 10 + static_cast<std::uint64_t>(digit - '0');
  return static_cast<double>(whole);
}

}  // namespace

AmountAndText split_amount(std::string_view utf8) {
  std::string text = ascii_fractions(utf8);
  std::string_view rest = text;
  const std::size_t amount = amount_length(rest);
  if (amount == 0) return {"", std::move(text)};
  std::string_view after = rest.substr(amount);
  while (after.starts_with(' ')) after.remove_prefix(1);
  const std::size_t unit = unit_length(after);
  std::string result_amount(rest.substr(0, amount));
  if (unit > 0) {
    result_amount.append(" ").append(after.substr(0, unit));
    after.remove_prefix(unit);
    while (after.starts_with(' ')) after.remove_prefix(1);
  }
  // The rest is the text's own tail, kept where it lies: a long
  // ingredient is not copied.
  text.erase(0, text.size() - after.size());
  return {std::move(result_amount), std::move(text)};
}

std::optional<std::string_view> mealmaster_unit(std::string_view code) {
  struct Code {
    std::string_view code, unit;
  };
  static constexpr Code kCodes[] = {
      {"x", "per serving"}, {"sm", "small"},  {"md", "medium"}, {"lg", "large"},
      {"cn", "can"},        {"pk", "package"}, {"pn", "pinch"}, {"dr", "drop"},
      {"ds", "dash"},       {"ct", "carton"}, {"bn", "bunch"},  {"sl", "slice"},
      {"ea", "each"},       {"t", "tsp"},     {"ts", "tsp"},    {"T", "tbsp"},
      {"tb", "tbsp"},       {"fl", "fl oz"},  {"c", "cup"},     {"pt", "pint"},
      {"qt", "quart"},      {"ga", "gallon"}, {"oz", "oz"},     {"lb", "lb"},
      {"ml", "ml"},         {"cb", "cubic cm"}, {"cl", "cl"},   {"dl", "dl"},
      {"l", "l"},           {"mg", "mg"},     {"cg", "cg"},     {"dg", "dg"},
      {"g", "g"},           {"kg", "kg"}};
  // Told apart by the first letter before the whole code is compared:
  // one code of an ingredient line after another.
  if (code.empty()) return std::nullopt;
  for (const Code& known : kCodes)
    if (known.code.front() == code.front() && known.code == code) return known.unit;
  // Other programs write the codes in capitals too ("C", "Lb", "OZ").
  for (const Code& known : kCodes)
    if (equals_ignoring_case(known.code, code)) return known.unit;
  return std::nullopt;
}

std::optional<std::string> readable_duration(std::string_view iso) {
  if (!iso.starts_with('P') && !iso.starts_with('p')) return std::nullopt;
  iso.remove_prefix(1);
  std::uint64_t minutes = 0, seconds = 0;
  bool in_time = false, any = false;
  while (!iso.empty()) {
    if (iso.front() == 'T' || iso.front() == 't') {
      in_time = true;
      iso.remove_prefix(1);
      continue;
    }
    if (!is_digit(iso.front())) return std::nullopt;
    std::size_t digits = 0;
    while (digits < iso.size() && (is_digit(iso[digits]) || iso[digits] == '.')) ++digits;
    if (digits == 0 || digits == iso.size() || digits > 9) return std::nullopt;
    const double value = duration_number(iso.substr(0, digits));
    const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(iso[digits])));
    iso.remove_prefix(digits + 1);
    any = true;
    if (unit == 'Y') minutes += static_cast<std::uint64_t>(value * 365 * 24 * 60);
    else if (unit == 'W') minutes += static_cast<std::uint64_t>(value * 7 * 24 * 60);
    else if (unit == 'D') minutes += static_cast<std::uint64_t>(value * 24 * 60);
    else if (unit == 'H') minutes += static_cast<std::uint64_t>(value * 60);
    else if (unit == 'M' && !in_time) minutes += static_cast<std::uint64_t>(value * 30 * 24 * 60);
    else if (unit == 'M') minutes += static_cast<std::uint64_t>(value);
    else if (unit == 'S') seconds += static_cast<std::uint64_t>(value);
    else return std::nullopt;
  }
  minutes += seconds / 60;
  seconds %= 60;
  if (!any || (minutes == 0 && seconds == 0)) return std::nullopt;
  std::string out;
  const std::uint64_t days = minutes / (24 * 60), hours = minutes / 60 % 24, mins = minutes % 60;
  // Each part written straight into `out`: no string is made for its
  // number, nor is its unit's length counted.
  auto add = [&](std::uint64_t value, std::string_view unit) {
    if (value == 0) return;
    if (!out.empty()) out += ' ';
    char digits[20];
    out.append(digits, std::to_chars(digits, std::end(digits), value).ptr).append(1, ' ').append(unit);
  };
  add(days, days == 1 ? "day" : "days");
  add(hours, "h");
  add(mins, "min");
  add(seconds, "s");
  return out;
}
