// The MealMaster reader.
#include "import/mealmaster.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "import/quantities.h"
#include "import/text_fields.h"

namespace {

// Where the right column of a two-column list may begin at the earliest:
// column 41 (40 counted from 0), or a few further left where an exporter
// padded the left column by UTF-8 bytes rather than characters.
constexpr std::size_t kSecondColumn = 35;
// The amount's width, and where the text begins after amount and unit.
constexpr std::size_t kAmountWidth = 7;
constexpr std::size_t kTextColumn = 11;
// No ingredient line is near this long; a longer line is not measured in
// characters (which takes memory for each), and is read as text alone.
constexpr std::size_t kLongestIngredientLine = 4096;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A blank, "-", ".", "/" or a digit: all of them between the blank and
// "9", told by one test of a mask of that range.
bool is_amount_character(char c) {
  constexpr std::uint32_t kAmountCharacters = 1u | 1u << ('-' - ' ') | 1u << ('.' - ' ') | 1u << ('/' - ' ') |
                                              ((1u << 10) - 1) << ('0' - ' ');
  const auto offset = static_cast<unsigned>(static_cast<unsigned char>(c)) - ' ';
  return offset <= '9' - ' ' && (kAmountCharacters >> offset & 1u) != 0;
}

// A line cut at characters, not bytes: MealMaster counts its columns in
// characters of its code page, each one a UTF-8 sequence here. The ASCII
// bytes a line begins with, most of an ingredient line or all of it, are
// their own characters, and need no table; the table of the characters
// after them is made in `starts`, room kept from line to line.
class Characters {
 public:
  Characters(std::string_view line, std::vector<std::size_t>& starts)
      : line_(line), ascii_(ascii_prefix_length(line)), starts_(starts) {
    starts_.clear();
    for (std::size_t i = ascii_; i < line.size();) {
      starts_.push_back(i);
      const std::size_t length = utf8_sequence_length(line.substr(i));
      i += length == 0 ? 1 : length;
    }
    size_ = ascii_ + starts_.size();
  }
  std::size_t size() const { return size_; }
  // At most `count` characters from `from`.
  std::string_view part(std::size_t from, std::size_t count = std::string_view::npos) const {
    if (from >= size()) return {};
    const std::size_t end = count >= size() - from ? line_.size() : start(from + count);
    return line_.substr(start(from), end - start(from));
  }
  // The character at `at` if it is ASCII, a blank past the end, else '\0'.
  char at(std::size_t index) const {
    if (index < ascii_) return line_[index];
    if (index >= size_) return ' ';
    const char c = line_[starts_[index - ascii_]];
    return static_cast<unsigned char>(c) < 0x80 ? c : '\0';
  }
  bool blank(std::size_t from, std::size_t count) const { return trim(part(from, count)).empty(); }

 private:
  std::size_t start(std::size_t index) const { return index < ascii_ ? index : starts_[index - ascii_]; }

  std::string_view line_;
  std::size_t ascii_;  // the characters before the first that is not ASCII
  std::size_t size_;
  std::vector<std::size_t>& starts_;
};

// The amount and unit fields of an ingredient at character `at`: the
// amount in 7 characters, a blank, a unit code of up to two letters, a
// blank, and the text (from `text_at`).
struct Fields {
  std::size_t at = 0;
  std::string_view amount, unit;  // within the line
  std::size_t text_at = 0;
};

std::optional<Fields> fields_at(const Characters& line, std::size_t at) {
  // The amount, a blank, the unit code and a blank, looked at once each.
  std::array<char, kTextColumn> c;
  for (std::size_t i = 0; i < kTextColumn; ++i) c[i] = line.at(at + i);
  // The amount's characters, in one pass: the first that is no blank
  // begins a number, and one of them is a digit.
  std::size_t first = kAmountWidth, last = 0;
  bool digit = false;
  for (std::size_t i = 0; i < kAmountWidth; ++i) {
    if (!is_amount_character(c[i])) return std::nullopt;
    if (c[i] == ' ') continue;
    if (first == kAmountWidth && !is_digit(c[i]) && c[i] != '.') return std::nullopt;
    first = std::min(first, i);
    last = i;
    digit = digit || is_digit(c[i]);
  }
  if (first < kAmountWidth && !digit) return std::nullopt;
  if (c[7] != ' ') return std::nullopt;
  if ((c[8] != ' ' && !is_letter(c[8])) || (c[9] != ' ' && !is_letter(c[9]))) return std::nullopt;
  // The unit code: the letters of its two places, which no blank parts.
  const std::size_t unit_at = c[8] == ' ' ? 9 : 8, unit_size = (c[8] != ' ') + (c[9] != ' ');
  Fields fields{at, first < kAmountWidth ? line.part(at + first, last + 1 - first) : std::string_view(),
                line.part(at + unit_at, unit_size), at + kTextColumn};
  // A one-letter code may have its text right after one blank.
  if (c[10] != ' ') {
    if (unit_size != 1 || c[9] != ' ') return std::nullopt;
    fields.text_at = at + 10;
  }
  return fields;
}

// Whether a line's first characters may be an amount field, told from its
// bytes before its characters are measured: a paragraph's line, most of
// them, is told apart at its first word. A byte past ASCII is a character
// that is no amount's, and where the bytes before it are ASCII it is the
// character of that column.
bool may_open_with_amount(std::string_view line) {
  for (std::size_t i = 0; i < kAmountWidth; ++i) {
    const char c = i < line.size() ? line[i] : ' ';
    if (static_cast<unsigned char>(c) >= 0x80 || !is_amount_character(c)) return false;
  }
  return true;
}

// Whether the amount field at `at` follows a gap of two blanks or more.
bool after_gap(const Characters& line, std::size_t at) {
  std::size_t first = at;
  while (first < at + kAmountWidth && line.at(first) == ' ') ++first;
  return first >= 2 && line.at(first - 1) == ' ' && line.at(first - 2) == ' ';
}

// The first character from `from` on that is a digit, or the line's size.
std::size_t next_digit(const Characters& line, std::size_t from) {
  while (from < line.size() && !is_digit(line.at(from))) ++from;
  return from;
}

// Whether a field must have a blank before it, as a right column's has
// unless the left text runs up to it.
enum class Edge { kBlank, kAny };

// The second amount-and-unit field that stands after a gap, from character
// `from` on and before `until`: the right column of a two-column line. An
// amount holds a digit, which tells most places apart before their fields
// are taken apart: the line is searched for digits once, not at each place,
// and the places too far before the next digit are passed over.
std::optional<Fields> field_after_gap(const Characters& line, std::size_t from,
                                      std::size_t until = std::string_view::npos, Edge edge = Edge::kBlank) {
  std::size_t digit = 0;  // the next digit from `at` on, looked for again once `at` is past it
  for (std::size_t at = from; at + kTextColumn < line.size() && at < until; ++at) {
    if (digit < at) digit = next_digit(line, at);
    if (digit >= at + kAmountWidth) {
      at = digit - kAmountWidth;  // the next place looked at has the digit in its amount
      continue;
    }
    if ((edge == Edge::kBlank && line.at(at - 1) != ' ') || !after_gap(line, at)) continue;
    const std::optional<Fields> fields = fields_at(line, at);
    if (fields && !fields->amount.empty() && line.at(fields->text_at) != ' ') return fields;
  }
  return std::nullopt;
}

std::optional<Fields> right_field(const Characters& line) { return field_after_gap(line, kSecondColumn); }

// Whether the right column at `at` holds text alone (a continuation, or an
// ingredient with no amount).
bool text_alone_at(const Characters& line, std::size_t at) {
  return line.size() > at + kTextColumn && line.blank(at - 1, kTextColumn + 1) &&
         line.at(at + kTextColumn) != ' ';
}

// The right column's field at `at`, the column of the block's right
// fields, on a line that has none of its own after a gap: an amount or a
// unit there though the left text runs up to it ("pn Cinnamon", with no
// amount), or text alone (a continuation, or an ingredient with neither).
std::optional<Fields> field_at_column(const Characters& line, std::size_t at) {
  const std::optional<Fields> fields = fields_at(line, at);
  if (fields && (!fields->amount.empty() || !fields->unit.empty()) && line.at(fields->text_at) != ' ')
    return fields;
  if (text_alone_at(line, at)) return Fields{at, "", "", at + kTextColumn};
  return std::nullopt;
}

// The column that most of a block's right fields stand at (the leftmost
// of those that tie), if any stands: an exporter that pads by bytes moves
// the field of a line with letters beyond ASCII, not the others. Sorts
// `columns`.
std::optional<std::size_t> usual_column(std::vector<std::size_t>& columns) {
  std::sort(columns.begin(), columns.end());
  std::optional<std::size_t> usual;
  std::size_t most = 0;
  for (std::size_t run = 0, next = 0; run < columns.size(); run = next) {
    while (next < columns.size() && columns[next] == columns[run]) ++next;
    if (next - run > most) {
      usual = columns[run];
      most = next - run;
    }
  }
  return usual;
}

// One column's ingredient as the line has it: its fields, and its text
// trimmed. A column with neither holds none.
struct Column {
  Fields fields;
  std::string_view text;

  bool holds_ingredient() const { return !fields.amount.empty() || !fields.unit.empty() || !text.empty(); }
};

// An ingredient line's left and right column.
struct ListLine {
  std::optional<Column> left, right;
  // Why a second field's shape in the left text was kept in it, to be
  // told; or nothing.
  const char* kept_whole = nullptr;
};

// Why a line with no right column may hold a second ingredient in its left
// text, or nothing: a field's shape too far left for a right column, or one
// that the left text runs up to where no line of its block tells that a
// right column stands there.
const char* second_field_kept(const Characters& line) {
  if (field_after_gap(line, kTextColumn + 1, kSecondColumn))
    return "the line may hold a second ingredient left of the right column: kept as one";
  if (field_after_gap(line, kSecondColumn, std::string_view::npos, Edge::kAny))
    return "the line may hold a second ingredient where its text ends: kept as one";
  return nullptr;
}

// Reads a line whose left fields stand at its start, with the right field
// it has after a gap at `own_right`, or else the block's `block_right`.
ListLine read_list_line(const Characters& line, std::optional<std::size_t> own_right,
                        std::optional<std::size_t> block_right) {
  const Fields left = *fields_at(line, 0);
  std::optional<Fields> right;
  if (own_right)
    right = fields_at(line, *own_right);
  else if (block_right)
    right = field_at_column(line, *block_right);
  ListLine read;
  if (!right) read.kept_whole = second_field_kept(line);
  const std::size_t left_end = right ? right->at : line.size();
  read.left = Column{left, trim(line.part(left.text_at, left_end - std::min(left_end, left.text_at)))};
  if (right) read.right = Column{*right, trim(line.part(right->text_at))};
  if (!read.left->holds_ingredient()) read.left.reset();
  if (read.right && !read.right->holds_ingredient()) read.right.reset();
  return read;
}

// A group heading within a column: a line with no amount or unit that
// ends in ":" ("Frosting:").
bool is_column_heading(const Column& column) {
  return column.fields.amount.empty() && column.fields.unit.empty() && column.text.size() > 1 &&
         column.text.ends_with(':');
}

// Adds a column's ingredient to the list that holds the block from `begin`
// on, made where it stands there: a text that begins with "-", with no
// amount, goes on with the ingredient above it, which at the top of the
// right column is the left column's last.
void add(std::vector<IngredientLine>& list, std::size_t begin, const Column& column) {
  const Fields& fields = column.fields;
  if (fields.amount.empty() && fields.unit.empty() && column.text.starts_with('-') && list.size() > begin &&
      !list.back().is_heading) {
    list.back().text.append(" ").append(trim(std::string_view(squeezed(column.text)).substr(1)));
    return;
  }
  if (is_column_heading(column)) {
    list.push_back({true, "", squeezed(trim(column.text.substr(0, column.text.size() - 1)))});
    return;
  }
  IngredientLine& ingredient = list.emplace_back();
  ingredient.amount.assign(fields.amount);
  if (!fields.unit.empty()) {
    if (!ingredient.amount.empty()) ingredient.amount.push_back(' ');
    ingredient.amount.append(mealmaster_unit(fields.unit).value_or(fields.unit));
  }
  squeeze(ingredient.amount);
  ingredient.text.assign(column.text);
  squeeze(ingredient.text);
}

// A line of dashes, after "MMMMM" or "~" or neither, with the text within
// it ("SAUCE", or empty for a plain rule); nothing for any other line.
// `line` comes trimmed. Nearly every line is told at its first character.
//
// A "~-----" line parts the directions. What stands above it is as often
// a footnote of the ingredients as the method, and what stands below it
// as often the method as a note, so it is a break between paragraphs and
// nothing more: no text is moved to another part for it.
std::optional<std::string> dashed_line(std::string_view line) {
  if (!line.starts_with('M') && !line.starts_with('-') && !line.starts_with('~')) return std::nullopt;
  if (line.starts_with("MMMMM")) line.remove_prefix(5);
  if (line.starts_with('~')) line.remove_prefix(1);
  if (!line.starts_with("---")) return std::nullopt;
  while (line.starts_with('-')) line.remove_prefix(1);
  while (line.ends_with('-')) line.remove_suffix(1);
  return squeezed(trim(line));
}

// Whether a line has an ingredient's full layout, amount and unit code, or
// the two-column shape: where a paragraph of the directions would begin,
// it begins a further group of ingredients instead.
bool is_ingredient_layout(std::string_view line, std::vector<std::size_t>& starts) {
  if (line.size() > kLongestIngredientLine || !may_open_with_amount(line)) return false;
  const Characters characters(line, starts);
  const std::optional<Fields> left = fields_at(characters, 0);
  return left && ((!left->amount.empty() && !left->unit.empty()) || right_field(characters).has_value());
}

// The blanks and tabs a line begins with.
std::size_t indent_of(std::string_view line) { return std::min(line.find_first_not_of(" \t"), line.size()); }

// An end line as the format's writers write it: "MMMMM", or in the dashed
// form a run of five dashes or more (the "Extracted" form's has 77), with
// only blanks after, from the column the header began at (a file quoted
// in a mail may have every line indented). A run of dashes indented
// further underlines a word of the directions, and is no end.
bool is_end_line(std::string_view line, bool dashes, std::size_t indent) {
  const std::size_t begins = indent_of(line);
  if (begins > indent) return false;
  line = trim(line.substr(begins));
  if (!dashes) return line == "MMMMM";
  return line.size() >= 5 && line.find_first_not_of('-') == std::string_view::npos;
}

// Whether `line` names Meal-Master, in any case: looked for only where a
// dash has an "M" after it, which few dashes of a line of them have.
bool names_meal_master(std::string_view line) {
  constexpr std::string_view kName = "Meal-Master";
  constexpr std::size_t kDashAt = 4;
  for (std::size_t dash = line.find('-', kDashAt);
       dash != std::string_view::npos && dash - kDashAt + kName.size() <= line.size();
       dash = line.find('-', dash + 1))
    if ((line[dash + 1] == 'M' || line[dash + 1] == 'm') &&
        equals_ignoring_case(line.substr(dash - kDashAt, kName.size()), kName))
      return true;
  return false;
}

}  // namespace

// Every line is asked whether it begins a recipe. A header's first dash
// begins its run of them, so a line whose first dash begins none, or that
// has none, nearly all of them, is told at that dash. Other programs'
// exports open with five dashes and the format's name in brackets
// ("----- Now You're Cooking! v5.31 [Meal-Master Export Format]").
bool is_mealmaster_header(std::string_view line) {
  const std::size_t dash = line.find('-');
  if (dash == std::string_view::npos || !line.substr(dash).starts_with("-----")) return false;
  line = trim(line);
  if (line.starts_with("MMMMM-----") || line.starts_with("----------")) return names_meal_master(line);
  return line.starts_with("-----") && contains_ignoring_case(line, "[Meal-Master Export Format]");
}

MealMasterReader::MealMasterReader(std::string origin, std::string_view header)
    : dashes_(trim(header).starts_with("-----")), indent_(indent_of(header)) {
  recipe_.origin = std::move(origin);
}

bool MealMasterReader::feed(std::size_t number, std::string_view line) {
  if (is_end_line(line, dashes_, indent_)) return true;
  const std::string_view text = trim(line);
  if (part_ == Part::kFields) {
    take_field(number, line, text);
  } else if (part_ == Part::kIngredients) {
    take_ingredient_line(number, line, text);
  } else {
    take_direction(number, line, text);
  }
  return false;
}

void MealMasterReader::take_field(std::size_t number, std::string_view line, std::string_view text) {
  if (text.empty()) {
    if (!recipe_.title.empty() && (!recipe_.categories.empty() || !recipe_.yield.empty()))
      part_ = Part::kIngredients;
    return;
  }
  const std::size_t colon = text.find(':');
  const std::string_view key = colon == std::string_view::npos ? "" : trim(text.substr(0, colon));
  const std::string_view value = colon == std::string_view::npos ? "" : trim(text.substr(colon + 1));
  if (equals_ignoring_case(key, "Title")) {
    recipe_.title = value;
  } else if (equals_ignoring_case(key, "Categories")) {
    for (std::string& one : comma_list(value))
      if (!equals_ignoring_case(one, "None")) recipe_.categories.push_back(std::move(one));
  } else if (equals_ignoring_case(key, "Yield") || equals_ignoring_case(key, "Servings")) {
    recipe_.yield = value;
  } else {
    // The fields have ended without a blank line: this is the first
    // ingredient (or direction).
    part_ = Part::kIngredients;
    take_ingredient_line(number, line, text);
  }
}

void MealMasterReader::take_ingredient_line(std::size_t number, std::string_view line, std::string_view text) {
  if (text.empty()) {
    directions_may_begin_ = true;
    return;
  }
  if (std::optional<std::string> dashed = dashed_line(text)) {
    end_ingredient_group();
    if (!dashed->empty()) take_heading(std::move(*dashed));
    directions_may_begin_ = true;
    return;
  }
  bool list_line = false;
  std::optional<std::size_t> right_at;
  if (line.size() <= kLongestIngredientLine && may_open_with_amount(line)) {
    const Characters characters(line, character_starts_);
    list_line = fields_at(characters, 0).has_value();
    if (list_line)
      if (const std::optional<Fields> right = right_field(characters)) right_at = right->at;
  }
  if (!list_line && directions_may_begin_) {
    begin_directions();
    return take_direction(number, line, text);
  }
  if (heading_) recipe_.ingredients.push_back({true, "", *std::exchange(heading_, std::nullopt)});
  directions_may_begin_ = false;
  HeldLine& held = held_count_ < held_.size() ? held_[held_count_] : held_.emplace_back();
  ++held_count_;
  held.number = number;
  held.text.assign(list_line ? line : text);
  held.odd = !list_line;
  held.right_at = right_at;
}

void MealMasterReader::take_heading(std::string heading) {
  if (heading_) recipe_.ingredients.push_back({true, "", *heading_});
  heading_ = std::move(heading);
}

// A block of the list is read once it has ended: where its right column
// stands is told by its lines below a line as well as above it. The left
// column goes on with the list, the right column after it.
void MealMasterReader::end_ingredient_group() {
  const std::span<const HeldLine> lines(held_.data(), held_count_);
  held_count_ = 0;
  right_columns_.clear();
  for (const HeldLine& held : lines)
    if (held.right_at) right_columns_.push_back(*held.right_at);
  const std::optional<std::size_t> block_right = usual_column(right_columns_);
  std::vector<IngredientLine>& list = recipe_.ingredients;
  const std::size_t begin = list.size();
  std::vector<Column> rights;
  for (const HeldLine& held : lines) {
    if (held.odd) {
      recipe_.warnings.push_back(
          {held.number, "the line does not have an ingredient's layout: kept as an ingredient with no amount"});
      list.push_back({false, "", squeezed(held.text)});
      continue;
    }
    const ListLine read = read_list_line(Characters(held.text, character_starts_), held.right_at, block_right);
    if (read.kept_whole) recipe_.warnings.push_back({held.number, read.kept_whole});
    if (read.left) add(list, begin, *read.left);
    if (read.right) rights.push_back(*read.right);
  }
  for (const Column& right : rights) add(list, begin, right);
}

void MealMasterReader::begin_directions() {
  end_ingredient_group();
  part_ = Part::kDirections;
  // A heading where the directions begin ends the list, so it stands
  // before the method's own heading rather than as the first line of it.
  if (heading_) recipe_.ingredients.push_back({true, "", *std::exchange(heading_, std::nullopt)});
}

void MealMasterReader::take_direction(std::size_t number, std::string_view line, std::string_view text) {
  if (text.empty()) return end_paragraph();
  if (paragraph_.empty() && is_ingredient_layout(line, character_starts_))
    return resume_ingredients(number, line, text);
  if (std::optional<std::string> dashed = dashed_line(text)) {
    end_paragraph();
    if (!dashed->empty()) recipe_.method.push_back({true, std::move(*dashed)});
    return;
  }
  if (is_numbered_step(text)) end_paragraph();
  if (!paragraph_.empty()) paragraph_ += ' ';
  append_squeezed(paragraph_, text);
}

// Ingredients after directions go on with the one list, under the heading
// that stood just before them in the directions, if any.
void MealMasterReader::resume_ingredients(std::size_t number, std::string_view line, std::string_view text) {
  if (!recipe_.method.empty() && recipe_.method.back().is_heading) {
    heading_ = std::move(recipe_.method.back().text);
    recipe_.method.pop_back();
  }
  part_ = Part::kIngredients;
  directions_may_begin_ = false;
  take_ingredient_line(number, line, text);
}

// A paragraph goes out as a copy of its own size: the room it was joined
// in stays, grown, for the next. A long one goes out itself, so that it is
// neither held twice nor its room kept for the rest of the file.
void MealMasterReader::end_paragraph() {
  constexpr std::size_t kLongestCopied = 64 * 1024;
  if (paragraph_.empty()) return;
  MethodLine& step = recipe_.method.emplace_back();
  if (paragraph_.size() <= kLongestCopied)
    step.text.append(paragraph_);
  else
    step.text = std::move(paragraph_);
  paragraph_.clear();
}

ReadRecipe MealMasterReader::finish(RecipeEnd end) {
  end_ingredient_group();
  if (heading_) recipe_.ingredients.push_back({true, "", *heading_});
  end_paragraph();
  if (end == RecipeEnd::kEndLine) return {std::move(recipe_), ""};
  if (recipe_.ingredients.empty() && recipe_.method.empty())
    return {std::move(recipe_), "the recipe has no end and no body"};
  recipe_.warnings.push_back({0, end == RecipeEnd::kNextRecipe
                                     ? "the recipe has no end line; it ends where the next begins"
                                     : "the recipe has no end line; it ends at the end of the file"});
  return {std::move(recipe_), ""};
}
