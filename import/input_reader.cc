// Format detection and the streaming of recipes.
#include "import/input_reader.h"

#include <algorithm>
#include <utility>

#include "import/formats.h"
#include "import/text_fields.h"
#include "text/clean_text.h"
#include "translate/line_reader.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The next line appended to `text`, at most `longest` bytes of it (the
// rest is passed over); false at the end.
bool append_line(LineReader& in, std::string& text, std::size_t longest) {
  if (!in.next_line()) return false;
  std::size_t taken = 0;
  for (std::string_view piece = in.piece(); !piece.empty(); piece = in.piece()) {
    const std::size_t take = std::min(piece.size(), longest - taken);
    text.append(piece.substr(0, take));
    taken += take;
    in.consume(piece.size());
  }
  return true;
}

enum class Format { kUnknown, kText, kPage };

// A web page or JSON begins, past blanks and a byte-order mark, with "<",
// "{" or "[".
Format format_of_first_line(std::string_view line) {
  if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  const std::size_t first = line.find_first_not_of(" \t\r\f\v");
  if (first == std::string_view::npos) return Format::kUnknown;
  const char c = line[first];
  return c == '<' || c == '{' || c == '[' ? Format::kPage : Format::kText;
}

// Streams the recipes of the text formats, whichever headers the input
// holds. One recipe's lines may hold at most kLargestRecipe bytes.
class TextRecipes {
 public:
  TextRecipes(const std::string& name, const InputOptions& options, const InputEvents& events)
      : name_(name), options_(options), events_(events) {}

  // How many bytes the next line may hold before its recipe is too large:
  // one more tells that it is.
  std::size_t room() const { return kLargestRecipe + 1 - recipe_bytes_; }

  void line(std::size_t number, std::string_view raw) {
    if (const TextFormat* format = format_of_header(raw)) {
      end_recipe(RecipeEnd::kNextRecipe);
      tell_stray();
      ++begun_;
      format_ = format;
      reader_ = format->open(name_ + ":" + std::to_string(number), raw);
      return;
    }
    if (!reader_) return note_stray(number, raw);
    recipe_bytes_ += raw.size() + 1;
    if (recipe_bytes_ > kLargestRecipe) return refuse_large(number);
    const char mark = format_->paragraph_mark;
    bool marked = false;
    for (std::size_t at; mark != '\0' && (at = raw.find(mark)) != std::string_view::npos;
         raw.remove_prefix(at + 1)) {
      if (!feed(number, raw.substr(0, at)) || !feed(number, "")) return;
      marked = true;
    }
    if (!marked || !trim(raw).empty()) feed(number, raw);
  }

  // The input has ended: so does the recipe being read, if there is one.
  void end_input() {
    end_recipe(RecipeEnd::kEndOfInput);
    tell_stray();
  }

  std::size_t delivered() const { return delivered_; }
  // How many recipes began, whether they were delivered or refused.
  std::size_t begun() const { return begun_; }

 private:
  static const TextFormat* format_of_header(std::string_view raw) {
    for (const TextFormat& format : text_formats())
      if (format.is_header(raw)) return &format;
    return nullptr;
  }

  // Gives the reader `raw` cleaned; false once the recipe has ended.
  bool feed(std::size_t number, std::string_view raw) {
    const std::size_t dropped_before = controls_dropped_;
    clean_text_into(raw, options_.from.value_or(format_->code_page), controls_dropped_, text_);
    if (controls_dropped_ > dropped_before && first_control_line_ == 0) first_control_line_ = number;
    if (!reader_->feed(number, text_)) return true;
    end_recipe(RecipeEnd::kEndLine);
    after_end_line_ = true;
    return false;
  }

  // A line after a recipe's end line that begins no recipe is in none: a
  // run of those that hold text is told, not passed over. (The text before
  // a file's first recipe, a mail's or a board's header, is no recipe's.)
  void note_stray(std::size_t number, std::string_view raw) {
    if (!after_end_line_ || !holds_text(raw)) return;
    if (stray_lines_++ == 0) first_stray_line_ = number;
  }

  void tell_stray() {
    if (stray_lines_ > 0)
      events_.problem(name_ + ":" + std::to_string(first_stray_line_),
                      counted(stray_lines_, "line", "lines") +
                          " after a recipe's end line, in no recipe: left out");
    stray_lines_ = 0;
    after_end_line_ = false;
  }

  // Whether a line holds more than blanks and control characters (a
  // Ctrl-Z after the last recipe, say).
  static bool holds_text(std::string_view raw) {
    return std::any_of(raw.begin(), raw.end(),
                       [](char c) { return static_cast<unsigned char>(c) > ' ' && c != '\x7F'; });
  }

  // The recipe being read ends (`end` says how), if there is one.
  void end_recipe(RecipeEnd end) {
    if (!reader_) return;
    ReadRecipe read = take_recipe(end);
    if (!read.refused.empty()) return events_.refuse(read.recipe.origin, read.refused);
    if (read.recipe.title.empty()) return events_.refuse(read.recipe.origin, "the recipe has no title");
    ++delivered_;
    events_.recipe(std::move(read.recipe));
  }

  // The recipe read so far (there is one), and the reader ready for the
  // next.
  ReadRecipe take_recipe(RecipeEnd end) {
    ReadRecipe read = reader_->finish(end);
    if (controls_dropped_ > 0)
      read.recipe.warnings.push_back(
          {first_control_line_, counted(controls_dropped_, "control character", "control characters") +
                                    " left out"});
    reader_.reset();
    recipe_bytes_ = 0;
    controls_dropped_ = first_control_line_ = 0;
    return read;
  }

  // The recipe has outgrown what one recipe may hold: it is left out, and
  // its lines up to the next header with it. It is named where it began.
  void refuse_large(std::size_t number) {
    ImportedRecipe recipe = take_recipe(RecipeEnd::kNextRecipe).recipe;
    events_.refuse(recipe.origin, (recipe.title.empty() ? "" : recipe.title + ": ") +
                                      "the recipe is larger than " +
                                      std::to_string(kLargestRecipe / (1024 * 1024)) +
                                      " MB, the most one recipe may hold, by line " +
                                      std::to_string(number) + "; it is left out");
  }

  const std::string& name_;
  const InputOptions& options_;
  const InputEvents& events_;
  const TextFormat* format_ = nullptr;
  std::unique_ptr<TextRecipeReader> reader_;
  std::size_t recipe_bytes_ = 0;
  // Control characters the recipe's lines held, and the first line with one.
  std::size_t controls_dropped_ = 0, first_control_line_ = 0;
  // Whether the last recipe ended at its end line, and the lines with text
  // after it: how many, and the first.
  bool after_end_line_ = false;
  std::size_t stray_lines_ = 0, first_stray_line_ = 0;
  std::size_t begun_ = 0;
  std::size_t delivered_ = 0;
  std::string text_;  // the line being read, cleaned; its buffer kept from line to line
};

}  // namespace

std::size_t read_input(int fd, LineReader::FileKind kind, const std::string& name,
                       const InputOptions& options, const InputEvents& events) {
  // Bytes, not recipe lines: a Ctrl-Z at a line's start ends a recipe
  // file, but is only a byte of a page or a MealMaster file.
  LineReader in(fd, kind);
  std::string line;
  Format format = Format::kUnknown;
  std::size_t number = 0;
  // A page is gathered whole: room for one the size of the reader's buffer
  // is made at once, where growing it line by line would copy it over and
  // over.
  std::string page;
  page.reserve(LineReader::kDefaultCapacity);
  TextRecipes text(name, options, events);
  // Until the format is known a line may be a page's, so it is read into
  // the page, where a page's lines go, each held once: one byte more than
  // a page may hold tells one that is too large.
  for (;;) {
    const bool into_page = format != Format::kText;
    if (!into_page) line.clear();
    if (!append_line(in, into_page ? page : line, into_page ? kLargestPage + 1 - page.size() : text.room())) break;
    ++number;
    if (format == Format::kUnknown) format = format_of_first_line(page);
    if (format == Format::kPage) {
      if (page.size() + 1 > kLargestPage) {
        events.problem(name, "larger than " + std::to_string(kLargestPage / (1024 * 1024)) +
                                 " MB, the most a web page or JSON file may hold");
        return 0;
      }
      page.push_back('\n');
    } else {
      if (into_page) {
        line = std::move(page);
        page.clear();
      }
      text.line(number, line);
    }
  }
  if (in.read_failed()) {
    events.problem(name, "cannot read: the input failed part way");
    text.end_input();
    return text.delivered();
  }
  if (format == Format::kPage) return read_document(std::move(page), name, options.from, events);
  text.end_input();
  if (text.begun() == 0 && number > 0)
    events.problem(name, "holds no recipe: not a " + format_names() + " file");
  if (number == 0) events.problem(name, "is empty");
  return text.delivered();
}
