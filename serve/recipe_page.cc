// The recipe page.
#include "serve/recipe_page.h"

#include "pages/charset.h"
#include "pages/html.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "serve/page_frame.h"
#include "translate/diagnostics.h"
#include "translate/recipe_check.h"
#include "translate/translate.h"

namespace {

// A read that fails midway gives nothing, so a file read in part is not taken for the whole.
std::optional<std::string> read_whole(const std::string& name) {
  Result<ReadableFile> file = open_regular_file(name);
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    Result<std::size_t> got = read_some(file->fd.get(), buffer, sizeof buffer);
    if (!got) return std::nullopt;
    // Zero bytes read means the end of the file; a short read is simply appended and the loop goes
    // on.
    if (*got == 0) return bytes;
    bytes.append(buffer, *got);
  }
}

std::string rendered_page(std::string_view page) {
  std::string out = "<div id=\"page\">\n";
  // The writer hands its HTML to this callback in pieces; the flush below must come before `out`
  // is used, so that text still held is not lost.
  HtmlWriter writer([&](std::string_view text) { out.append(text); });
  writer.page(1, page, page_charset(page));
  writer.flush();
  return out + "</div>\n";
}

// Each line of the source in an item of its own, id="L12" for line 12.
std::string source_lines(std::string_view source) {
  // Guessed once from the whole source, so that all lines are decoded alike.
  const Charset charset = guess_charset(source);
  std::string out = "<ol id=\"source\">\n";
  std::size_t number = 1;
  while (!source.empty()) {
    std::size_t end = source.find('\n');
    // Without a further '\n', `end` is npos and substr takes all that is left.
    std::string_view line = source.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    out += "<li id=\"L" + std::to_string(number++) + "\">" +
           escaped(decode_text(line, charset)) + "</li>\n";
    // On the last line `end + 1` would wrap to 0 and the loop would not finish, so the whole rest
    // is removed instead. "a\nb" gives two items, and "a\n" only one.
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
  }
  return out + "</ol>\n";
}

std::string findings_list(const std::vector<Diagnostic>& findings) {
  std::string out = "<ul id=\"diagnostics\">\n";
  for (const Diagnostic& finding : findings) {
    out += "<li class=\"";
    out.append(level_name(finding.level));
    out += "\"><a href=\"#L" + std::to_string(finding.line) + "\">" +
           escaped(finding_text(finding)) + "</a></li>\n";
  }
  if (findings.empty()) out += "<li class=\"none\">No errors, no warnings.</li>\n";
  return out + "</ul>\n";
}

}  // namespace

std::string recipe_page_of(std::string_view name, std::string_view source,
                           const FolderTitles& titles) {
  // One translation yields both the findings and the page, so the two agree.
  const Translation translation = translate_in_memory(source, true);
  // page_start escapes its title, so the name is only decoded here; shown_name would escape it
  // twice.
  std::string out = page_start(decode_text(name, guess_charset(name)));
  out += "<h1>" + shown_name(name) + "</h1>\n<h2>Findings</h2>\n";
  out += findings_list(findings_with_shared_titles(translation, name, titles));
  out += "<div class=\"side-by-side\">\n";
  out += rendered_page(translation.page);
  out += source_lines(source);
  out += "</div>\n";
  return out + page_end();
}

std::optional<std::string> recipe_page(const std::string& name, const FolderTitles& titles) {
  std::optional<std::string> source = read_whole(name);
  if (!source) return std::nullopt;
  return recipe_page_of(name, *source, titles);
}
