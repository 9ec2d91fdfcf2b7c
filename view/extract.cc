// Pages back into recipe sources.
#include "view/extract.h"

#include <optional>

#include "platform/dos_text.h"
#include "translate/diagnostics.h"
#include "translate/page_sink.h"
#include "translate/page_format.h"
#include "translate/recipe_format.h"
#include "translate/recipe_source.h"
#include "translate/section_reader.h"
#include "translate/translate.h"
#include "view/page_text.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// An empty span: writes nothing, and keeps the text around it from being
// read as markup.
const std::string kEmptySpan = std::string(kSpanToken) + kSpanClose;
constexpr std::size_t kLongestTitleInName = 40;

// The characters of `line` if every one of them is struck over: in bold
// (c, backspace, c) or underlined (underscore, backspace, c).
std::optional<std::string> struck_text(std::string_view line, bool underline) {
  if (line.size() % 3 != 0) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < line.size(); i += 3) {
    const char c = line[i + 2];
    if (line[i + 1] != kBackspace || line[i] != (underline ? kUnderscore : c)) return std::nullopt;
    text.push_back(c);
  }
  return text;
}

bool underlined_at(std::string_view line, std::size_t i) {
  return i + 2 < line.size() && line[i] == kUnderscore && line[i + 1] == kBackspace;
}

// Whether `text` can stand as the line after a directive: not read as a
// directive itself, and not the end of the recipe.
bool can_follow_directive(std::string_view text) {
  return !directive_at(text) && !text.starts_with(kDosEndOfFile);
}

// Writes one body line of source that translates into `line`.
class BodyLineSource {
 public:
  explicit BodyLineSource(std::string& out) : out_(out), start_(out.size()) {}

  void write(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size()) {
      std::string_view rest = line.substr(i);
      if (rest.starts_with(kTabMarker)) {
        if (std::optional<std::string> tail = struck_text(rest.substr(kTabMarker.size()), true)) {
          write_tail(*tail);
          break;
        }
      }
      if (underlined_at(line, i)) {
        std::string run;
        for (; underlined_at(line, i); i += 3) run.push_back(line[i + 2]);
        write_underlined(run);
      } else {
        write_plain(line.substr(i, 1), line.substr(i));
        ++i;
      }
    }
    guard_line_start();
    out_.append(kLineEnd);
  }

 private:
  // A plain byte; `rest` is the line from it on. A token that would begin
  // there is broken by an empty span after its first byte.
  void write_plain(std::string_view byte, std::string_view rest) {
    out_.append(byte);
    if (rest.starts_with(kTabToken) || rest.starts_with(kSpanToken)) out_.append(kEmptySpan);
  }

  // Underlined text as spans; a "}" cannot stand in a span, so it is
  // written as its overstruck bytes, which translate to themselves.
  void write_underlined(std::string_view text) {
    while (!text.empty()) {
      std::size_t close = text.find(kSpanClose);
      if (close != 0) {
        out_.append(kSpanToken).append(text.substr(0, close)).push_back(kSpanClose);
        if (close == std::string_view::npos) return;
      }
      const char struck[] = {kUnderscore, kBackspace, kSpanClose};
      out_.append(struck, sizeof struck);
      text.remove_prefix(close + 1);
    }
  }

  // (Plain text before it cannot join the tab token into another token:
  // a "\IT" right before it is the start of a span token in the page's
  // text too, and was broken where it was written.)
  void write_tail(std::string_view text) { out_.append(kTabToken).append(text); }

  // A body line must not begin as a heading, a directive or the end of the
  // recipe does.
  void guard_line_start() {
    std::string_view line = std::string_view(out_).substr(start_);
    if (line.starts_with(kHeadingMark) || line.starts_with(kDosEndOfFile))
      out_.insert(start_, kEmptySpan);
  }

  std::string& out_;
  std::size_t start_;
};

class SourceWriter {
 public:
  // Writes the three sections that give this header block, if a recipe can
  // give it; false if not.
  bool write_header_block(const PageHeader& header) {
    if (header.type_code.empty() || header.type_code.size() > kLongestTypeCode) return false;
    for (const std::string* text : {&header.type_code, &header.title, &header.shortdesc})
      if (!can_follow_directive(*text)) return false;
    if (!type_code_ || *type_code_ != header.type_code) {
      section(kTypeDirective, header.type_code);
      type_code_ = header.type_code;
    }
    if (!title_ || *title_ != header.title) {
      section(kTitleDirective, header.title);
      title_ = header.title;
    }
    section(kShortdescDirective, header.shortdesc);
    return true;
  }

  void write_line(std::string_view line) {
    std::optional<std::string> bold = struck_text(line, false);
    std::string heading = bold ? std::string(1, kHeadingMark) + *bold : "";
    if (bold && !bold->empty() && !directive_at(heading)) {
      out_.append(heading).append(kLineEnd);
      return;
    }
    BodyLineSource(out_).write(line);
  }

  std::string& text() { return out_; }

 private:
  void section(std::string_view directive, std::string_view text) {
    out_.append(directive).append(kLineEnd).append(text).append(kLineEnd);
  }

  std::string out_;
  std::optional<std::string> type_code_, title_;
};

// The lines of a page, without their line feeds.
std::vector<std::string_view> lines_of(std::string_view page) {
  std::vector<std::string_view> lines;
  while (!page.empty()) {
    std::size_t end = page.find('\n');
    lines.push_back(page.substr(0, end));
    if (end == std::string_view::npos) break;
    page.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

ExtractedRecipe extract_recipe(std::string_view page) {
  ExtractedRecipe recipe;
  SourceWriter source;
  const std::vector<std::string_view> lines = lines_of(page);
  bool has_block = false, named = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i + 2 < lines.size()) {
      if (std::optional<PageHeader> header = match_header_block(lines[i], lines[i + 1], lines[i + 2])) {
        if (!named) recipe.title = header->title;
        named = true;
        if (source.write_header_block(*header)) {
          has_block = true;
          i += 2;
          continue;
        }
      }
    }
    source.write_line(lines[i]);
  }
  recipe.source = std::move(source.text());

  if (!page.empty() && !page.ends_with('\n'))
    recipe.problems.push_back("the page does not end in a line feed, as every translated page does");
  if (!has_block)
    recipe.problems.push_back("the page has no header block that a recipe can give, so the "
                              "recipe written does not build");
  std::string rebuilt;
  if (recipe.problems.empty() && (!rebuild_page(recipe.source, rebuilt) || rebuilt != page))
    recipe.problems.push_back("the recipe written does not rebuild the page");
  return recipe;
}

bool rebuild_page(std::string_view source, std::string& page) {
  RecipeSource in(source);
  CollectedDiagnostics diagnostics;
  StringPageSink out;
  translate(in, diagnostics, out);
  page = out.page();
  return diagnostics.count(Level::kError) == 0;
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
    if (byte >= 0x20 && byte < 0x7f && c != '\'' && c != '\\' && c != '%') {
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
