// Pages back into recipe sources.
#include "view/extract.h"

#include <optional>

#include "translate/diagnostics.h"
#include "translate/page_sink.h"
#include "translate/page_format.h"
#include "translate/page_parts.h"
#include "translate/recipe_source.h"
#include "translate/source_writer.h"
#include "translate/translate.h"

namespace {

constexpr std::size_t kLongestTitleInName = 40;

// A page's line decoded, each byte with its style and where it stands in
// the line's bytes.
struct DecodedByte {
  StyledByte styled;
  std::size_t offset;
  std::size_t length;  // 1 plain, 3 struck
};

std::vector<DecodedByte> decode_line(std::string_view line) {
  std::vector<DecodedByte> bytes;
  std::size_t offset = 0;
  auto take = [&](StyledByte byte) {
    const std::size_t length = byte.style == Style::kPlain ? 1 : 3;
    bytes.push_back({byte, offset, length});
    offset += length;
  };
  OverstrikeDecoder decoder;
  decoder.feed(line, take);
  decoder.end_line(take);
  return bytes;
}

// Writes one body line of source that translates into `line`: underlined
// runs as spans, a tab marker followed by an underlined rest as a tab
// tail, everything else (bold bytes too) as the page's own bytes.
void write_body_line(SourceWriter& source, std::string_view line) {
  const std::vector<DecodedByte> bytes = decode_line(line);
  for (std::size_t i = 0; i < bytes.size();) {
    const DecodedByte& at = bytes[i];
    const std::string_view rest = line.substr(at.offset);
    if (at.styled.style == Style::kPlain && rest.starts_with(kTabMarker)) {
      if (std::optional<std::string> tail =
              struck_text(rest.substr(kTabMarker.size()), Style::kUnderline)) {
        source.tab_tail(*tail);
        break;
      }
    }
    if (is_struck(at.styled, Style::kUnderline)) {
      std::string run;
      for (; i < bytes.size() && is_struck(bytes[i].styled, Style::kUnderline); ++i)
        run.push_back(bytes[i].styled.byte);
      source.underlined(run);
    } else {
      source.plain(line.substr(at.offset, at.length));
      ++i;
    }
  }
  source.end_line();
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
    if (!bold || bold->empty() || !source.heading(*bold)) write_body_line(source, lines[i]);
  }
  recipe.source = std::move(source.source());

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
