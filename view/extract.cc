// Pages back into recipe sources.
#include "view/extract.h"

#include <optional>
#include <span>

#include "platform/files.h"

#include "translate/diagnostics.h"
#include "translate/overstrike.h"
#include "translate/page_format.h"
#include "translate/page_parts.h"
#include "translate/page_sink.h"
#include "translate/recipe_source.h"
#include "translate/source_writer.h"
#include "translate/translate.h"

namespace {

constexpr std::size_t kLongestTitleInName = 40;

// The characters of `runs`, all struck, in `text` (cleared first).
void struck_characters(std::string_view line, std::span<const OverstrikeRun> runs,
                       std::string& text) {
  text.clear();
  for (const OverstrikeRun& run : runs) append_characters(line, run, text);
}

// The run that ends in a tab marker followed by nothing but underlined
// characters, if the line has one: it can only be the last plain run.
std::optional<std::size_t> tab_tail_run(std::string_view line, std::span<const OverstrikeRun> runs) {
  for (std::size_t i = runs.size(); i-- > 0;) {
    if (runs[i].style != Style::kPlain) continue;
    const std::string_view plain = line.substr(runs[i].begin, runs[i].end - runs[i].begin);
    if (plain.ends_with(kTabMarker) && all_struck(line, runs.subspan(i + 1), Style::kUnderline))
      return i;
    return std::nullopt;
  }
  return std::nullopt;
}

// One page line read into source: its runs, and room for the text of a
// heading, a span or a tail, kept from line to line.
class LineWriter {
 public:
  explicit LineWriter(SourceWriter& source) : source_(source) {}

  // Writes the line as a heading if it is one that a recipe can give, else
  // as a body line.
  void write(std::string_view line) {
    overstrike_runs(line, runs_);
    if (!runs_.empty() && all_struck(line, runs_, Style::kBold)) {
      struck_characters(line, runs_, text_);
      if (source_.heading(text_)) return;
    }
    write_as_body(line);
  }

 private:
  // Writes one body line of source that translates into `line`: underlined
  // runs as spans, a tab marker followed by an underlined rest as a tab
  // tail, everything else (bold bytes too) as the page's own bytes.
  void write_as_body(std::string_view line) {
    const std::optional<std::size_t> tail = tab_tail_run(line, runs_);
    text_.clear();  // the span being gathered
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      const OverstrikeRun& run = runs_[i];
      if (run.style == Style::kUnderline) {
        append_characters(line, run, text_);
      } else if (run.style == Style::kBold) {
        write_bold(line, run);
      } else {
        end_span();
        const std::string_view plain = line.substr(run.begin, run.end - run.begin);
        if (i == tail) {
          source_.plain(plain.substr(0, plain.size() - kTabMarker.size()));
          struck_characters(line, std::span(runs_).subspan(i + 1), text_);
          source_.tab_tail(text_);
          return source_.end_line();
        }
        source_.plain(plain);
      }
    }
    end_span();
    source_.end_line();
  }

  // A bold underscore reads as underlined too, and joins the span; other
  // bold characters stand as their bytes.
  void write_bold(std::string_view line, const OverstrikeRun& run) {
    std::size_t written = 0, at = 0;  // characters of the run
    auto write_up_to = [&](std::size_t end) {
      if (end == written) return;
      end_span();
      source_.plain(struck_bytes(line, run, written, end));
    };
    for_each_struck(line, run, [&](char byte) {
      if (byte == kUnderscore) {
        write_up_to(at);
        text_.push_back(kUnderscore);
        written = at + 1;
      }
      ++at;
    });
    write_up_to(at);
  }

  void end_span() {
    if (!text_.empty()) source_.underlined(text_);
    text_.clear();
  }

  SourceWriter& source_;
  std::vector<OverstrikeRun> runs_;
  std::string text_;
};

// Compares the page a translation writes with the page expected as it
// comes, keeping none of it: a page may be large.
class ComparingPageSink : public PageSink {
 public:
  explicit ComparingPageSink(std::string_view expected) : rest_(expected) {}
  // Whether the page written is the page expected, whole.
  bool matched() {
    flush();
    return same_ && rest_.empty();
  }

 private:
  void take(std::string_view run) override {
    same_ = same_ && rest_.starts_with(run);
    if (same_) rest_.remove_prefix(run.size());
  }

  std::string_view rest_;
  bool same_ = true;
};

// Whether `source` translates, its page going to `out`.
bool translates_into(std::string_view source, PageSink& out) {
  RecipeSource in(source);
  return translate_kept(in, false, &out).count(Level::kError) == 0;
}

// A header block that a recipe can give at `first` and the two lines that
// follow it is written as its sections, and those lines taken; false if
// there is none, and nothing taken. `title` is set by the first header
// block met, whether a recipe can give it or not.
bool write_header_block(std::string_view first, PageLines& lines, SourceWriter& source,
                        std::optional<std::string>& title) {
  // A header block's first line is told by its first bytes alone.
  if (!first.starts_with(kRhPrefix)) return false;
  PageLines after = lines;
  if (after.empty()) return false;
  const std::string_view bold = after.take().bytes;
  if (after.empty()) return false;
  std::optional<PageHeader> header = match_header_block(first, bold, after.take().bytes);
  if (!header) return false;
  if (!title) title = header->title;
  if (!source.header_block(*header)) return false;
  lines = after;
  return true;
}

}  // namespace

ExtractedRecipe extract_recipe(std::string_view page) {
  ExtractedRecipe recipe;
  SourceWriter source(SourceWriter::Mode::kExact);
  // The source is about as long as the page less its overstrike.
  source.source().reserve(page.size());
  LineWriter line_writer(source);
  PageLines lines(page);
  bool has_block = false;
  std::optional<std::string> title;
  while (!lines.empty()) {
    const std::string_view line = lines.take().bytes;
    if (write_header_block(line, lines, source, title))
      has_block = true;
    else
      line_writer.write(line);
  }
  recipe.source = std::move(source.source());
  recipe.title = std::move(title).value_or("");

  if (!page.empty() && !page.ends_with('\n'))
    recipe.problems.push_back("the page does not end in a line feed, as every translated page does");
  if (!has_block)
    recipe.problems.push_back("the page has no header block that a recipe can give, so the "
                              "recipe written does not build");
  ComparingPageSink rebuilt(page);
  if (recipe.problems.empty() && !(translates_into(recipe.source, rebuilt) && rebuilt.matched()))
    recipe.problems.push_back("the recipe written does not rebuild the page");
  return recipe;
}

bool rebuild_page(std::string_view source, std::string& page) {
  Translation translation = translate_in_memory(source, false);
  page = std::move(translation.page);
  return translation.count(Level::kError) == 0;
}

std::string recipe_file_name(std::size_t number, std::size_t count, std::string_view title) {
  std::string digits = std::to_string(number);
  const std::size_t width = std::max<std::size_t>(3, std::to_string(count).size());
  std::string name = std::string(width - std::min(width, digits.size()), '0') + digits;
  std::string safe;
  for (char c : title) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if ((letter || digit || c == '-' || c == '_') && safe.size() < kLongestTitleInName)
      safe.push_back(c);
  }
  if (!safe.empty()) name += "-" + safe;
  return name + ".REC";
}

std::string rebuild_command(std::string_view cookbook_name, std::string_view book) {
  std::string typed;
  for (char c : cookbook_name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool leading_dash = c == '-' && typed.empty();
    if (byte >= 0x20 && byte < 0x7f && c != '\'' && c != '\\' && c != '%' && !leading_dash) {
      typed.push_back(c);
    } else {
      const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                            static_cast<char>('0' + ((byte >> 3) & 7)),
                            static_cast<char>('0' + (byte & 7))};
      typed.append(octal, sizeof octal);
    }
  }
  std::string quoted_book;
  for (char c : book) {
    if (c == '\'')
      quoted_book += "'\\''";
    else
      quoted_book.push_back(c);
  }
  return "printf '" + typed + "\\n' | trevano '" + quoted_book + "'";
}

std::string rebuild_hint(std::string_view cookbook_name, std::string_view book) {
  if (has_posix_shell())
    return "To rebuild the book, run there:\n  " + rebuild_command(cookbook_name, book);
  return "To rebuild the book, run there: trevano " + std::string(book) +
         "\nand give it the cookbook name: " + std::string(cookbook_name);
}
