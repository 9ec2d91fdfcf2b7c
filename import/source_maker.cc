// Imported recipes as recipe source.
#include "import/source_maker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "import/text_fields.h"
#include "import/written_check.h"
#include "text/byte_words.h"
#include "text/unicode.h"
#include "translate/page_parts.h"
#include "translate/recipe_format.h"
#include "translate/section_reader.h"
#include "translate/source_writer.h"

namespace {

constexpr std::size_t kBodyWidth = 76;
constexpr std::size_t kLongestShortDescription = 60;
constexpr std::string_view kCut = "...";
// The most a buffer kept from line to line may hold on to: more than any
// ordinary line, less than the memory a page's long field may take.
constexpr std::size_t kLongestKeptBuffer = 64 * 1024;

std::size_t columns(std::string_view text, bool utf8) {
  return utf8 ? utf8_width(text) : text.size();
}

// The first sentence of a description: up to the first ". ", "! " or "? ",
// or the end of its first line.
std::string first_sentence(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') return text.substr(0, i);
    if ((text[i] == '.' || text[i] == '!' || text[i] == '?') && i + 1 < text.size() &&
        text[i + 1] == ' ')
      return text.substr(0, i + 1);
  }
  return text;
}

// The parts one after another, a comma and a blank between, after what
// `list` holds.
void append_joined(const std::vector<std::string>& parts, std::string& list) {
  for (const std::string& part : parts) {
    if (&part != &parts.front()) list.append(", ");
    list.append(part);
  }
}

std::string joined(const std::vector<std::string>& parts) {
  std::string list;
  append_joined(parts, list);
  return list;
}

bool is_reflow_blank(char c) { return c == ' ' || c == '\t'; }  // a tab would be dropped, joining two words

// Whether the words of `text` stand one blank apart, with no tab: then a
// line of it, where a column is a byte, is a piece of it cut at a blank.
// Read eight bytes at a time; a byte taken for a blank that is not one
// only sends the text the longer way.
bool is_single_spaced(std::string_view text) {
  std::size_t i = 0;
  std::uint64_t blank_before = 0;  // the high bit of the word's first byte
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t word = load_word(text.data() + i);
    const std::uint64_t blanks = bytes_equal(word, ' ');
    if (bytes_equal(word, '\t') || (blanks & ((blanks << 8) | blank_before))) return false;
    blank_before = blanks >> 56;
  }
  for (char before = i > 0 ? text[i - 1] : '\0'; i < text.size(); before = text[i++])
    if (text[i] == '\t' || (text[i] == ' ' && before == ' ')) return false;
  return true;
}

// reflow_each of single-spaced text a byte a column: each line is cut at
// the last blank that lets it fit, found from where the width ends, not
// word by word.
template <class Emit>
void reflow_single_spaced(std::string_view text, std::size_t width, std::string_view indent,
                          Emit&& emit) {
  if (text.starts_with(' ')) text.remove_prefix(1);
  if (text.ends_with(' ')) text.remove_suffix(1);
  std::string_view lead;
  while (!text.empty()) {
    const std::size_t room = width > lead.size() ? width - lead.size() : 0;
    std::size_t cut = text.size();
    if (text.size() > room) {
      cut = text[room] == ' ' ? room : text.rfind(' ', room);
      // A word longer than the room stands whole on its line.
      if (cut == 0 || cut == std::string_view::npos) cut = std::min(text.find(' '), text.size());
    }
    emit(lead, text.substr(0, cut));
    text.remove_prefix(std::min(cut + 1, text.size()));
    lead = indent;
  }
}

// reflow, line by line: `emit` takes each line as its lead (the indent on
// a continuation line) and its words. Words one blank apart, as text
// mostly has them, are passed as they stand in `text`; only a line whose
// words stand further apart is joined anew, in a buffer used again.
template <class Emit>
void reflow_each(std::string_view text, std::size_t width, std::string_view indent, bool utf8,
                 Emit&& emit) {
  if (!utf8 && is_single_spaced(text)) return reflow_single_spaced(text, width, indent, emit);
  std::string_view lead;
  std::size_t used = 0;
  std::string_view words;  // the line's words so far, within `text` or `joined`
  std::string joined;
  bool in_text = true;
  for (std::size_t at = 0;;) {
    while (at < text.size() && is_reflow_blank(text[at])) ++at;
    if (at == text.size()) break;
    std::size_t end = at;
    while (end < text.size() && !is_reflow_blank(text[end])) ++end;
    const std::string_view word = text.substr(at, end - at);
    at = end;
    const std::size_t word_columns = columns(word, utf8);
    if (!words.empty() && used + 1 + word_columns > width) {
      emit(lead, words);
      words = {};
      lead = indent;
      used = columns(indent, utf8);
    } else if (!words.empty()) {
      ++used;
    }
    used += word_columns;
    if (words.empty()) {
      words = word;
      in_text = true;
    } else if (in_text && word.data() == words.data() + words.size() + 1 && words.data()[words.size()] == ' ') {
      words = std::string_view(words.data(), words.size() + 1 + word.size());
    } else {
      if (in_text) joined.assign(words);
      joined.append(1, ' ').append(word);
      words = joined;
      in_text = false;
    }
  }
  if (!words.empty()) emit(lead, words);
}

// Whether a line of text begins a numbered step: "1. ", "2) ".
bool starts_step(std::string_view line) {
  line = trim(line);
  const std::size_t digits = std::min(line.find_first_not_of("0123456789"), line.size());
  return digits > 0 && digits <= 3 && line.size() > digits + 1 &&
         (line[digits] == '.' || line[digits] == ')') && line[digits + 1] == ' ';
}

// At most kLongestShortDescription characters, cut at a word with "...".
std::string short_description(std::string text, bool utf8) {
  if (columns(text, utf8) <= kLongestShortDescription) return text;
  // Only the first line is kept: the others are not made up.
  std::string first;
  reflow_each(text, kLongestShortDescription - kCut.size(), "", utf8,
              [&](std::string_view lead, std::string_view words) {
                if (first.empty()) first.assign(lead).append(words);
              });
  if (columns(first, utf8) > kLongestShortDescription - kCut.size()) {
    // One long word: cut it.
    const std::size_t kept = kLongestShortDescription - kCut.size();
    first.resize(utf8 ? utf8_prefix_bytes(first, kept) : kept);
  }
  return first + std::string(kCut);
}

// A header line takes no markup, so braces, which could make a reader's
// marker, become parentheses, and a control character `lead` (a title
// holds no blank); and a text that would read as a directive is moved off
// the line's start by `lead`.
std::string header_text(std::string text, char lead = ' ') {
  for (char& c : text) {
    if (c == '{') c = '(';
    if (c == '}') c = ')';
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = lead;
  }
  if (directive_at(text)) text.insert(0, 1, lead);
  return text;
}

// Writes the body lines of a recipe, in output text, through the writer.
// Paragraphs stand apart with an empty line between them, and so does a
// paragraph from the lines that follow it, but for a heading.
class BodyWriter {
 public:
  // `most_headings`: as many as the body may write, held at once.
  BodyWriter(SourceWriter& source, OutputText& out, bool utf8, std::size_t most_headings)
      : source_(source), out_(out), utf8_(utf8) {
    headings_.reserve(most_headings);
  }

  // A heading of nothing but blanks shows nothing, and is left out.
  void heading(std::string_view utf8_text) {
    if (const std::string_view text = trim(output(utf8_text, line_)); !text.empty()) {
      if (!source_.heading(text)) source_.heading(" " + std::string(text));
      headings_.emplace_back(text);
      last_ = Written::kHeading;
    }
    let_go_if_long(line_);
  }
  // A text field: "\n\n", and a line that begins a numbered step, start a
  // paragraph; a "\n" breaks the line there. With `number`, a step: its
  // first line begins with the number, its others stand under its text.
  void text(std::string_view utf8_text, std::string_view number = "") {
    bool paragraph_ends = true, first = true;
    while (!utf8_text.empty()) {
      const std::size_t end = std::min(utf8_text.find('\n'), utf8_text.size());
      const std::string_view line = utf8_text.substr(0, end);
      utf8_text.remove_prefix(std::min(end + 1, utf8_text.size()));
      if (trim(line).empty()) {
        paragraph_ends = true;
        continue;
      }
      if (paragraph_ends || starts_step(line)) space_after(Written::kFact);
      write_text_line(line, number, first);
      paragraph_ends = first = false;
      last_ = Written::kParagraph;
    }
  }
  // A line of facts, as a time or the categories: such lines stand together.
  void fact(std::string_view utf8_text) {
    space_after(Written::kParagraph);
    const bool ascii = is_printable_ascii(utf8_text);
    write_reflowed(ascii ? utf8_text : encoded_output(utf8_text, text_), kBodyWidth, "", "", ascii);
    let_go_of_long_buffers();
    last_ = Written::kFact;
  }
  void ingredient(const IngredientLine& line) {
    space_after(Written::kParagraph);
    source_.ingredient(output(line.amount, amount_), output(line.text, name_));
    // The buffers an ingredient grows; append_output lets go of its own.
    let_go_if_long(amount_);
    let_go_if_long(name_);
    last_ = Written::kIngredient;
  }

  const std::vector<std::string>& headings() const { return headings_; }
  // How many control characters the source writer leaves out.
  std::size_t controls_left_out() const { return controls_left_out_; }

 private:
  // What was written last, from the least apart to the most.
  enum class Written { kHeading, kIngredient, kFact, kParagraph };

  // An empty line if what was written last stands at least as far apart.
  void space_after(Written apart) {
    if (last_ >= apart) source_.text_line("");
  }
  // `text` re-flowed into lines of `width` (the reflow's own continuation
  // lines begin with `continued`), each written after `indent`. Text with
  // no control character goes to the writer in its parts, with no line
  // made up of them; text known to be printable ASCII is not looked
  // over for one again.
  void write_reflowed(std::string_view text, std::size_t width, std::string_view continued,
                      std::string_view indent, bool printable_ascii) {
    if (printable_ascii || control_free_length(text) == text.size()) {
      // Most lines have neither an indent nor a lead: no call for them.
      reflow_each(text, width, continued, utf8_, [&](std::string_view lead, std::string_view words) {
        if (!indent.empty()) source_.plain(indent);
        if (!lead.empty()) source_.plain(lead);
        source_.plain(words);
        source_.end_line();
      });
      return;
    }
    reflow_each(text, width, continued, utf8_, [&](std::string_view lead, std::string_view words) {
      line_.assign(indent);
      append_kept(lead, line_);
      append_kept(words, line_);
      source_.text_line(line_);
    });
  }
  // `utf8` in output text as the writer keeps it: printable ASCII as it
  // stands, the same in every output set; other text made up in `buffer`.
  std::string_view output(std::string_view utf8, std::string& buffer) {
    return is_printable_ascii(utf8) ? utf8 : encoded_output(utf8, buffer);
  }
  // The same for text that is not printable ASCII.
  std::string_view encoded_output(std::string_view utf8, std::string& buffer) {
    buffer.clear();
    append_output(utf8, buffer);
    return buffer;
  }
  // `utf8` in output text as the writer keeps it, after what `out` holds.
  void append_output(std::string_view utf8, std::string& out) {
    encoded_.clear();
    out_.append_encoded(utf8, encoded_);
    append_kept(encoded_, out);
    let_go_if_long(encoded_);
  }
  // Text as the writer keeps it, after what `out` holds: a tab or a line
  // end becomes a blank, so that it parts two words still, and other
  // control characters are left out, and counted.
  void append_kept(std::string_view text, std::string& out) {
    while (!text.empty()) {
      const std::size_t run = control_free_length(text);
      out.append(text.substr(0, run));
      if (run == text.size()) break;
      const char c = text[run];
      text.remove_prefix(run + 1);
      if (c == '\t' || c == '\n' || c == '\r')
        out.push_back(' ');
      else
        ++controls_left_out_;
    }
  }
  // One line of a text field, re-flowed; a step's first line begins with
  // its number, and every other stands under its text. The number is
  // ASCII, the same in every output set, so the line is encoded right
  // after it: no joined copy of the UTF-8 line is held beside its
  // encoding through the re-flow.
  void write_text_line(std::string_view line, std::string_view number, bool first) {
    const std::string indent(number.size(), ' ');
    std::string_view text = line;
    const bool ascii = is_printable_ascii(line);  // and so the number with it
    if (const bool numbered = first && !number.empty(); numbered || !ascii) {
      text_.assign(first ? number : "");
      out_.append_encoded(line, text_);
      text = text_;
    }
    if (first) {
      write_reflowed(text, kBodyWidth, indent, "", ascii);
    } else {
      write_reflowed(text, kBodyWidth - indent.size(), "", indent, ascii);
    }
    let_go_of_long_buffers();
  }
  // Lets go of the kept buffers that a long line has grown: kept, they
  // would stand beside all that the rest of the recipe takes, as its page
  // is made to check it.
  void let_go_of_long_buffers() {
    for (std::string* buffer : {&line_, &text_, &encoded_, &amount_, &name_}) let_go_if_long(*buffer);
  }
  static void let_go_if_long(std::string& buffer) {
    if (buffer.capacity() <= kLongestKeptBuffer) return;
    buffer.clear();
    buffer.shrink_to_fit();
  }

  SourceWriter& source_;
  OutputText& out_;
  bool utf8_;
  Written last_ = Written::kHeading;
  std::vector<std::string> headings_;
  std::size_t controls_left_out_ = 0;
  // The buffers of the line being written, of a text line encoded, and of
  // an ingredient's parts, kept from line to line.
  std::string line_, text_, encoded_, amount_, name_;
};

// About how much text a recipe's source holds: its fields together.
std::size_t text_size(const ImportedRecipe& recipe) {
  std::size_t size = recipe.title.size() + recipe.description.size() + recipe.yield.size() +
                     recipe.prep_time.size() + recipe.cook_time.size() +
                     recipe.total_time.size() + recipe.source.size();
  for (const auto* list : {&recipe.categories, &recipe.cuisines, &recipe.keywords, &recipe.cooking_methods,
                           &recipe.diets, &recipe.costs})
    for (const std::string& item : *list) size += item.size() + 2;
  for (const IngredientLine& line : recipe.ingredients) size += line.amount.size() + line.text.size();
  for (const MethodLine& line : recipe.method) size += line.text.size();
  for (const ExtraPart& part : recipe.extras) {
    size += part.heading.size();
    for (const std::string& paragraph : part.paragraphs) size += paragraph.size();
  }
  return size;
}

// As many headings as write_body may write: those of the yield and the
// method, and every heading of the ingredients, the method and the parts
// after it.
std::size_t most_headings(const ImportedRecipe& recipe) {
  std::size_t headings = 2 + recipe.extras.size();
  for (const IngredientLine& line : recipe.ingredients) headings += line.is_heading;
  for (const MethodLine& line : recipe.method) headings += line.is_heading;
  return headings;
}

std::string yield_heading(const std::string& yield) {
  const std::string lower = lower_ascii(yield);
  for (std::string_view lead : {"serves", "makes", "yield", "servings"})
    if (lower.starts_with(lead)) return yield;
  if (!yield.empty() && yield.find_first_not_of("0123456789 -") == std::string::npos)
    return "Serves " + yield;
  for (std::string_view people : {" servings", " serving", " people", " persons"})
    if (lower.ends_with(people) &&
        lower.substr(0, lower.size() - people.size()).find_first_not_of("0123456789 -") ==
            std::string::npos)
      return "Serves " + yield.substr(0, yield.size() - people.size());
  return "Makes " + yield;
}

// The lines that name the recipe's categories, cuisines, keywords, ways
// of cooking, diets and costs: the categories where the short
// description does not show them all.
// Each is made up in `line`, a buffer used again.
void write_lists(const ImportedRecipe& recipe, bool shortdesc_shows_categories,
                 BodyWriter& body, std::string& line) {
  for (const auto& [label, list] :
       {std::pair<const char*, const std::vector<std::string>*>{"Categories", &recipe.categories},
        {"Cuisine", &recipe.cuisines}, {"Keywords", &recipe.keywords},
        {"Cooking method", &recipe.cooking_methods}, {"Diet", &recipe.diets}, {"Estimated cost", &recipe.costs}})
    if (!list->empty() && !(list == &recipe.categories && shortdesc_shows_categories)) {
      append_joined(*list, line.assign(label).append(": "));
      body.fact(line);
    }
}

// A step's number as it begins the step, "12. ", made up in `digits`.
std::string_view step_number(std::size_t step, std::array<char, 24>& digits) {
  char* end = std::to_chars(digits.data(), digits.data() + digits.size() - 2, step).ptr;
  *end++ = '.';
  *end++ = ' ';
  return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

// `shortdesc_utf8` is the short description meant, when it is whole.
void write_body(const ImportedRecipe& recipe, const std::string& shortdesc_utf8,
                BodyWriter& body) {
  if (!recipe.description.empty() && recipe.description != shortdesc_utf8)
    body.text(recipe.description);
  if (!recipe.yield.empty()) body.heading(yield_heading(recipe.yield));
  std::string labelled;  // a line after its label, "Cooking: ...", made up here
  write_lists(recipe, recipe.description.empty() && !shortdesc_utf8.empty(), body, labelled);
  for (const auto& [label, time] : {std::pair<const char*, const std::string*>{"Preparation", &recipe.prep_time},
                                    {"Cooking", &recipe.cook_time}, {"Total time", &recipe.total_time}})
    if (!time->empty()) body.fact(labelled.assign(label).append(": ").append(*time));
  for (const IngredientLine& line : recipe.ingredients) {
    if (line.is_heading)
      body.heading(line.text);
    else
      body.ingredient(line);
  }
  if (!recipe.method.empty()) body.heading("Method");
  std::size_t step = 0;
  std::array<char, 24> number;
  for (const MethodLine& line : recipe.method) {
    if (line.is_heading) {
      body.heading(line.text);
    } else if (recipe.numbered_steps) {
      body.text(line.text, step_number(++step, number));
    } else {
      body.text(line.text);
    }
  }
  for (const ExtraPart& part : recipe.extras) {
    body.heading(part.heading);
    for (const std::string& paragraph : part.paragraphs) body.text(paragraph);
  }
  if (!recipe.source.empty()) body.text(labelled.assign("Source: ").append(recipe.source));
}

}  // namespace

std::vector<std::string> reflow(std::string_view text, std::size_t width, std::string_view indent,
                                bool utf8) {
  std::vector<std::string> lines;
  reflow_each(text, width, indent, utf8,
              [&](std::string_view lead, std::string_view words) { lines.emplace_back(lead).append(words); });
  return lines;
}

MadeSource make_recipe_source(const ImportedRecipe& recipe, const TypeCodes& types,
                              const SourceOptions& options) {
  MadeSource made;
  const bool utf8 = options.charset == Charset::kUtf8;
  OutputText out(options.charset);

  std::string title = recipe.title;
  std::replace(title.begin(), title.end(), ' ', '-');
  title = header_text(options.keep_case ? out.encode(title) : out.encode_upper(title), '-');
  if (title.find_first_not_of('-') == std::string::npos) {
    made.fault = "the recipe has no title";
    return made;
  }
  const std::string shortdesc_utf8 =
      recipe.description.empty() ? joined(recipe.categories) : first_sentence(recipe.description);
  const PageHeader header{true, title, types.code_for(recipe.categories),
                          header_text(short_description(out.encode(shortdesc_utf8), utf8))};

  SourceWriter source(SourceWriter::Mode::kText);
  // Room for the whole source at once: grown by doubling, a long field's
  // source would take up to three times its size as it is copied.
  const std::size_t text = text_size(recipe);
  source.source().reserve(text + text / 8 + 1024);
  if (!source.header_block(header)) {
    made.fault = "no recipe can give the title " + title;
    return made;
  }
  BodyWriter body(source, out, utf8, most_headings(recipe));
  write_body(recipe, header.shortdesc.ends_with(kCut) ? "" : shortdesc_utf8, body);
  if (std::size_t controls = body.controls_left_out())
    made.warnings.push_back(counted(controls, "control character", "control characters") +
                            " left out");
  if (std::size_t unknown = out.take_unknown())
    made.warnings.push_back(counted(unknown, "character", "characters") +
                            " that the character set cannot show written as \"?\"");
  made.fault = check_written(source.source(), header, body.headings());
  made.title = title;
  made.source = std::move(source.source());
  return made;
}
