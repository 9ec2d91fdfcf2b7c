// A book as one HTML page: the escaping, the contents and a section per
// page.
#include "pages/html.h"

#include <array>
#include <string>

namespace {

constexpr const char* kStyle =
    "body{font-family:sans-serif;max-width:52em;margin:2em auto;padding:0 1em;color:#222}"
    "nav ol{padding-left:2em}nav li{margin:.2em 0}"
    "section{border-top:1px solid #ccc;margin-top:2em}"
    "pre{font-family:monospace;white-space:pre-wrap;tab-size:8}";

std::string page_anchor(std::size_t number) { return "page-" + std::to_string(number); }

// The entity a byte is written as, for each byte that needs one.
constexpr std::array<const char*, 256> entities() {
  std::array<const char*, 256> table{};
  table['&'] = "&amp;";
  table['<'] = "&lt;";
  table['>'] = "&gt;";
  table['"'] = "&quot;";
  table['\''] = "&#39;";
  return table;
}
constexpr std::array<const char*, 256> kEntities = entities();

const char* entity_for(char byte) { return kEntities[static_cast<unsigned char>(byte)]; }

// Calls `plain` with each run of `text` that needs no entity, and `entity`
// with the entity of each byte that does, in order.
template <class Plain, class Entity>
void escape_runs(std::string_view text, Plain plain, Entity entity) {
  while (!text.empty()) {
    std::size_t run = 0;
    while (run < text.size() && !entity_for(text[run])) ++run;
    plain(text.substr(0, run));
    if (run == text.size()) return;
    entity(entity_for(text[run]));
    text.remove_prefix(run + 1);
  }
}

}  // namespace

void append_escaped_html(std::string& out, std::string_view text) {
  escape_runs(text, [&](std::string_view run) { out.append(run); },
              [&](const char* entity) { out.append(entity); });
}

HtmlWriter::HtmlWriter(TextSink sink)
    : MarkupWriter(std::move(sink), {"<b>", "</b>", "<u>", "</u>"}) {}

// Text goes out a run at a time: the run before the next byte to escape in
// one piece, then that byte's entity.
void HtmlWriter::put_escaped(std::string_view text) {
  escape_runs(text, [&](std::string_view run) { put(run); },
              [&](const char* entity) { put(entity); });
}

void HtmlWriter::begin_book(std::string_view name) {
  put("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
  put_escaped(name);
  put("</title>\n<style>");
  put(kStyle);
  put("</style>\n</head>\n<body>\n<h1>");
  put_escaped(name);
  put("</h1>\n");
}

void HtmlWriter::begin_contents() { put("<nav><h2>Contents</h2><ol>\n"); }

void HtmlWriter::contents_entry(std::size_t number, std::string_view title,
                                std::string_view shortdesc) {
  put("<li><a href=\"#" + page_anchor(number) + "\">");
  put_escaped(title);
  put("</a>");
  if (!shortdesc.empty()) {
    put(" &ndash; ");
    put_escaped(shortdesc);
  }
  put("</li>\n");
}

void HtmlWriter::end_contents() { put("</ol></nav>\n"); }

void HtmlWriter::page(std::size_t number, std::string_view page, Charset charset) {
  begin_page(number);
  // The title lines come first as headings, wherever they stand.
  render_page(page, charset, *this, Lines::kTitles);
  begin_body();
  render_page(page, charset, *this, Lines::kBody);
  end_page();
}

void HtmlWriter::begin_page(std::size_t number) {
  put("<section id=\"" + page_anchor(number) + "\">\n");
}

void HtmlWriter::begin_body() { put("<pre>"); }

void HtmlWriter::end_page() { put("</pre>\n</section>\n"); }

void HtmlWriter::end_book() { put("</body>\n</html>\n"); }

void HtmlWriter::title_line(std::string_view text) {
  put("<h2>");
  put_escaped(text);
  put("</h2>\n");
}

void HtmlWriter::text(Style style, std::string_view text) {
  switch_to(style);
  put_escaped(text);
}

void HtmlWriter::end_line() {
  switch_to(Style::kPlain);
  put("\n");
}
