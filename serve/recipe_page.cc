// The recipe page, written in passes over the recipe: one translation for
// its findings, the character set of its page and its title lines; one
// for its body; and two reads of the source, for its character set and
// for its lines.
#include "serve/recipe_page.h"

#include <vector>

#include "pages/charset.h"
#include "pages/html.h"
#include "platform/fatal.h"
#include "platform/file_io.h"
#include "serve/page_frame.h"
#include "serve/line_gatherer.h"
#include "translate/diagnostics.h"
#include "translate/page_parts.h"
#include "translate/recipe_check.h"
#include "translate/recipe_faults.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

namespace {

// What the first translation tells: the findings, the character set the
// page is shown in, and its title lines, which the page shows first.
struct FirstLook {
  Translation translation;
  Charset page_charset = Charset::kUtf8;
  std::vector<std::string> title_lines;
};

FirstLook first_look(const RecipeBytes& recipe) {
  FirstLook look;
  CharsetGuesser guesser;
  TranslatedLines lines([&](std::string_view line) {
    guesser.feed(line);
    guesser.feed("\n");
    if (parse_rh_line(line)) look.title_lines.emplace_back(line);
  });
  RecipeSource in = recipe.source();
  look.translation = translate_kept(in, true, &lines);
  lines.finish();
  look.page_charset = guesser.guess();
  return look;
}

// The character set the source's lines are shown in: UTF-8 if all of it
// is, else code page 437.
Charset source_charset(const RecipeBytes& recipe) {
  Utf8Validator utf8;
  recipe.for_each_piece([&](std::string_view piece) {
    if (utf8.failed()) return;
    for (char byte : piece.substr(utf8.pending() ? 0 : ascii_prefix_length(piece))) utf8.feed(byte);
  });
  return utf8.valid() ? Charset::kUtf8 : Charset::kCp437;
}

void write_findings(const std::vector<Diagnostic>& findings, const TextSink& out) {
  out("<ul id=\"diagnostics\">\n");
  for (const Diagnostic& finding : findings) {
    out("<li class=\"");
    out(level_name(finding.level));
    out("\"><a href=\"#L" + std::to_string(finding.line) + "\">" +
        escaped(finding_text(finding)) + "</a></li>\n");
  }
  if (findings.empty()) out("<li class=\"none\">No errors, no warnings.</li>\n");
  out("</ul>\n");
}

// The page as the reader shows it: its title lines, then its body laid
// out a line at a time as the second translation writes it.
void write_rendered_page(const RecipeBytes& recipe, const FirstLook& look, const TextSink& out) {
  out("<div id=\"page\">\n");
  HtmlWriter writer(out);
  writer.begin_page(1);
  for (const std::string& line : look.title_lines)
    render_page(line, look.page_charset, writer, Lines::kTitles);
  writer.begin_body();
  TranslatedLines lines(
      [&](std::string_view line) { render_page(line, look.page_charset, writer, Lines::kBody); });
  RecipeSource in = recipe.source();
  translate_kept(in, false, &lines);
  lines.finish();
  writer.end_page();
  writer.flush();
  out("</div>\n");
}

// Each line of the source in an item of its own, id="L12" for line 12.
void write_source_lines(const RecipeBytes& recipe, const TextSink& out) {
  const Charset charset = source_charset(recipe);
  out("<ol id=\"source\">\n");
  std::size_t number = 1;
  LineGatherer lines([&](std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    out("<li id=\"L" + std::to_string(number++) + "\">" + escaped(decode_text(line, charset)) +
        "</li>\n");
  });
  recipe.for_each_piece([&](std::string_view piece) { lines.feed(piece); });
  lines.finish();
  out("</ol>\n");
}

// The page's title and heading.
std::string recipe_page_start(std::string_view name) {
  return page_start(decode_text(name, guess_charset(name))) + "<h1>" + shown_name(name) +
         "</h1>\n<h2>Findings</h2>\n";
}

}  // namespace

RecipeSource RecipeBytes::source() const {
  if (fd_ < 0) return RecipeSource(bytes_);
  if (Result<Done> rewound = rewind_file(fd_); !rewound)
    fail("cannot read the recipe again: " + rewound.reason());
  return RecipeSource(fd_, RecipeSource::FileKind::kRegular);
}

void RecipeBytes::for_each_piece(const TextSink& take) const {
  if (fd_ < 0) return take(bytes_);
  char buffer[64 * 1024];
  for (std::uint64_t offset = 0;;) {
    Result<std::size_t> got = read_at(fd_, buffer, sizeof buffer, offset);
    if (!got) fail("cannot read the recipe again: " + got.reason());
    if (*got == 0) return;
    take({buffer, *got});
    offset += *got;
  }
}

std::string withheld_recipe_page(std::string_view name, std::string_view why) {
  return recipe_page_start(name) + "<ul id=\"diagnostics\">\n<li class=\"error\">" + escaped(why) +
         "</li>\n</ul>\n" + page_end();
}

void write_recipe_page(std::string_view name, const RecipeBytes& recipe,
                       const FolderTitles& titles, const TextSink& out) {
  const FirstLook look = first_look(recipe);
  if (!look.translation.read) fail(std::string(kUnreadableRecipe));
  out(recipe_page_start(name));
  write_findings(findings_with_shared_titles(look.translation, name, titles), out);
  out("<div class=\"side-by-side\">\n");
  write_rendered_page(recipe, look, out);
  write_source_lines(recipe, out);
  out("</div>\n");
  out(page_end());
}

std::string recipe_page(std::string_view name, const RecipeBytes& recipe,
                        const FolderTitles& titles) {
  std::string page;
  write_recipe_page(name, recipe, titles, [&](std::string_view text) { page.append(text); });
  return page;
}
