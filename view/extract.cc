// Pages back into recipe sources.
#include "view/extract.h"

#include <optional>

#include "platform/files.h"

#include "translate/diagnostics.h"
#include "translate/page_sink.h"
#include "translate/page_format.h"
#include "translate/page_parts.h"
#include "translate/recipe_source.h"
#include "translate/source_writer.h"
#include "translate/translate.h"
#include "view/overstrike_runs.h"

namespace {

constexpr std::size_t kLongestTitleInName = 40;

// The text of a tab marker's tail if `rest`, from a plain byte on, is a
// tab marker followed by nothing but underlined bytes.
std::optional<std::string> tab_tail_at(std::string_view rest) {
  if (!rest.starts_with(kTabMarker)) return std::nullopt;
  return struck_text(rest.substr(kTabMarker.size()), Style::kUnderline);
}

// Underlined bytes gather into one span; any other byte ends it.
class SpanGatherer {
 public:
  explicit SpanGatherer(SourceWriter& source) : source_(source) {}
  void add(char byte) { text_.push_back(byte); }
  void end() {
    if (!text_.empty()) source_.underlined(text_);
    text_.clear();
  }

 private:
  SourceWriter& source_;
  std::string text_;
};

// Writes one body line of source that translates into `line`: underlined
// runs as spans, a tab marker followed by an underlined rest as a tab
// tail, everything else (bold bytes too) as the page's own bytes. The line
// is read a run at a time; `runs` is room for its runs.
void write_body_line(SourceWriter& source, std::string_view line,
                     std::vector<OverstrikeRun>& runs) {
  overstrike_runs(line, runs);
  SpanGatherer span(source);
  for (const OverstrikeRun& run : runs) {
    if (run.style != Style::kPlain) {
      for (std::size_t at = run.begin; at < run.end; at += 3) {
        if (is_struck({line[at + 2], run.style}, Style::kUnderline)) {
          span.add(line[at + 2]);
        } else {
          span.end();
          source.plain(line.substr(at, 3));
        }
      }
      continue;
    }
    span.end();
    const std::string_view plain = line.substr(run.begin, run.end - run.begin);
    for (std::size_t brace = plain.find(kTabMarker[0]); brace != std::string_view::npos;
         brace = plain.find(kTabMarker[0], brace + 1)) {
      if (std::optional<std::string> tail = tab_tail_at(line.substr(run.begin + brace))) {
        source.plain(plain.substr(0, brace));
        source.tab_tail(*tail);
        return source.end_line();
      }
    }
    source.plain(plain);
  }
  span.end();
  source.end_line();
}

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

// The lines of a page, without their line feeds.
std::vector<std::string_view> lines_of(std::string_view page) {
  std::vector<std::string_view> lines;
  for_each_page_line(page, [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

}  // namespace

ExtractedRecipe extract_recipe(std::string_view page) {
  ExtractedRecipe recipe;
  SourceWriter source(SourceWriter::Mode::kExact);
  const std::vector<std::string_view> lines = lines_of(page);
  std::vector<OverstrikeRun> runs;
  bool has_block = false, named = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i + 2 < lines.size()) {
      if (std::optional<PageHeader> header = match_header_block(lines[i], lines[i + 1], lines[i + 2])) {
        if (!named) recipe.title = header->title;
        named = true;
        if (source.header_block(*header)) {
          has_block = true;
          i += 2;
          continue;
        }
      }
    }
    std::optional<std::string> bold = struck_text(lines[i], Style::kBold);
    if (!bold || bold->empty() || !source.heading(*bold)) write_body_line(source, lines[i], runs);
  }
  recipe.source = std::move(source.source());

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
