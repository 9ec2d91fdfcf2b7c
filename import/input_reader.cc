// Format detection and the streaming of recipes.
#include "import/input_reader.h"

#include "import/jsonld.h"
#include "import/mastercook.h"
#include "import/mealmaster.h"
#include "translate/recipe_source.h"

namespace {

// Longer lines are cut: no line of a recipe file is near this long.
constexpr std::size_t kLongestLine = 16 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The next line, at most `longest` bytes of it; false at the end.
bool read_line(RecipeSource& in, std::string& line, std::size_t longest) {
  if (!in.next_line()) return false;
  line.clear();
  for (std::string_view piece = in.piece(); !piece.empty(); piece = in.piece()) {
    if (line.size() < longest) line.append(piece.substr(0, longest - line.size()));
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

// Streams the recipes of MealMaster and MasterCook text, whichever headers
// it holds.
class TextRecipes {
 public:
  TextRecipes(const std::string& name, const InputOptions& options, const InputEvents& events)
      : name_(name), options_(options), events_(events) {}

  void line(std::size_t number, std::string_view raw) {
    const std::string where = name_ + ":" + std::to_string(number);
    if (is_mealmaster_header(raw)) {
      end_recipe(true);
      mealmaster_.emplace(where, raw);
      return;
    }
    if (is_mastercook_header(raw)) {
      end_recipe(true);
      mastercook_.emplace(where);
      return;
    }
    if (mealmaster_) {
      if (mealmaster_->feed(clean_text(raw, options_.from.value_or(Charset::kCp437)))) {
        deliver(mealmaster_->finish(), true, "");
        mealmaster_.reset();
      }
    } else if (mastercook_) {
      mastercook_->feed(clean_text(raw, options_.from.value_or(Charset::kCp1252)));
    }
  }

  // The input has ended, or another recipe begins.
  void end_recipe(bool more_follow) {
    if (mealmaster_) {
      deliver(mealmaster_->finish(), false,
              more_follow ? "the recipe has no end line; it ends where the next begins"
                          : "the recipe has no end line; it ends at the end of the file");
      mealmaster_.reset();
    }
    if (mastercook_) {
      bool whole = false;
      ImportedRecipe recipe = mastercook_->finish(whole);
      mastercook_.reset();
      if (!whole)
        return events_.problem(recipe.origin, "the recipe is cut off before its ingredient table");
      deliver(std::move(recipe), true, "");
    }
  }

  std::size_t delivered() const { return delivered_; }

 private:
  void deliver(ImportedRecipe recipe, bool whole, const std::string& warning) {
    if (recipe.title.empty()) return events_.problem(recipe.origin, "the recipe has no title");
    if (!whole && recipe.ingredients.empty() && recipe.method.empty())
      return events_.problem(recipe.origin, "the recipe has no end and no body");
    if (!warning.empty()) recipe.warnings.push_back({0, warning});
    ++delivered_;
    events_.recipe(std::move(recipe));
  }

  const std::string& name_;
  const InputOptions& options_;
  const InputEvents& events_;
  std::optional<MealMasterParser> mealmaster_;
  std::optional<MasterCookParser> mastercook_;
  std::size_t delivered_ = 0;
};

}  // namespace

std::string clean_text(std::string_view bytes, Charset page) {
  const std::string utf8 = is_valid_utf8(bytes) ? std::string(bytes) : code_page_to_utf8(bytes, page);
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte == '\t') {
      out.push_back(' ');
    } else if (byte == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) == 0xA0) {
      out.push_back(' ');
      ++i;
    } else if (byte == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      ++i;  // a C1 control character
    } else if (byte >= 0x20 && byte != 0x7F) {
      out.push_back(utf8[i]);
    }
  }
  return out;
}

std::size_t read_input(int fd, const std::string& name, const InputOptions& options,
                       const InputEvents& events) {
  RecipeSource in(fd);
  std::string line;
  Format format = Format::kUnknown;
  std::size_t number = 0;
  std::string page;
  TextRecipes text(name, options, events);
  // Until the format is known a line may be a page's: one byte more than
  // a page may hold tells one that is too large.
  while (read_line(in, line, format == Format::kText ? kLongestLine : kLargestPage + 1 - page.size())) {
    ++number;
    if (format == Format::kUnknown) format = format_of_first_line(line);
    if (format == Format::kPage) {
      if (page.size() + line.size() + 1 > kLargestPage) {
        events.problem(name, "larger than " + std::to_string(kLargestPage / (1024 * 1024)) +
                                 " MB, the most a web page or JSON file may hold");
        return 0;
      }
      page.append(line).push_back('\n');
    } else {
      text.line(number, line);
    }
  }
  if (in.read_failed()) {
    events.problem(name, "cannot read: the input failed part way");
    text.end_recipe(false);
    return text.delivered();
  }
  if (format == Format::kPage) return read_web_page(page, name, options.from, events);
  text.end_recipe(false);
  if (text.delivered() == 0 && number > 0)
    events.problem(name, "holds no recipe: not a MealMaster, MasterCook, JSON-LD or web page file");
  if (number == 0) events.problem(name, "is empty");
  return text.delivered();
}
