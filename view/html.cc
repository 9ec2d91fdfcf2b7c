// The HTML writer.
#include "view/html.h"

#include "view/page_text.h"
#include "view/render.h"

namespace {

// Kept inline so that the page needs no second file. With pre-wrap, the line feeds and blanks of a
// page survive while long lines still wrap.
constexpr const char* kStyle =
    "body{font-family:sans-serif;max-width:52em;margin:2em auto;padding:0 1em;color:#222}"
    "nav ol{padding-left:2em}nav li{margin:.2em 0}"
    "section{border-top:1px solid #ccc;margin-top:2em}"
    "pre{font-family:monospace;white-space:pre-wrap;tab-size:8}";

// Works in one pass, so the ampersand of an entity just written is not escaped again: "<b" gives
// "&lt;b". Other bytes pass unchanged, which leaves UTF-8 sequences whole.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// The contents links and the section ids both come from here, so they cannot drift apart.
std::string page_anchor(std::size_t number) { return "page-" + std::to_string(number); }

// Needs one character set for each page, at the same index. Text is decoded before it is escaped,
// so the escaping sees the characters that are really written.
void append_contents(const std::vector<std::string>& pages, const std::vector<Charset>& charsets,
                     std::string& out) {
  out += "<nav><h2>Contents</h2><ol>\n";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    PageHeader header = read_header(pages[i]);
    out += "<li><a href=\"#" + page_anchor(i + 1) + "\">" +
           escaped(decode_text(header.title, charsets[i])) + "</a>";
    if (!header.shortdesc.empty())
      out += " &ndash; " + escaped(decode_text(header.shortdesc, charsets[i]));
    out += "</li>\n";
  }
  out += "</ol></nav>\n";
}

void append_section(std::size_t number, const std::string& page, Charset charset, std::string& out) {
  out += "<section id=\"" + page_anchor(number) + "\">\n";
  // Title lines go straight to out while the others gather here, so the headings come before the
  // pre block even if text stands above the title in the page.
  std::string body;
  for (const RenderedLine& line : render_page(page, charset)) {
    if (line.is_title) {
      out += "<h2>";
      for (const Span& span : line.spans) out += escaped(span.text);
      out += "</h2>\n";
      continue;
    }
    for (const Span& span : line.spans) {
      if (span.style == Style::kBold) body += "<b>" + escaped(span.text) + "</b>";
      if (span.style == Style::kUnderline) body += "<u>" + escaped(span.text) + "</u>";
      if (span.style == Style::kPlain) body += escaped(span.text);
    }
    body += "\n";
  }
  out += "<pre>" + body + "</pre>\n</section>\n";
}

}  // namespace

// The book name is escaped but not decoded, so it must already be UTF-8, as the meta tag declares.
std::string book_to_html(const std::string& book_name, const std::vector<std::string>& pages,
                         std::optional<Charset> charset) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<title>" + escaped(book_name) + "</title>\n<style>" + kStyle + "</style>\n";
  out += "</head>\n<body>\n<h1>" + escaped(book_name) + "</h1>\n";
  // Each page's character set is settled once, for its contents line and its
  // section alike.
  std::vector<Charset> charsets;
  for (const std::string& page : pages) charsets.push_back(page_charset(page, charset));
  append_contents(pages, charsets, out);
  for (std::size_t i = 0; i < pages.size(); ++i) append_section(i + 1, pages[i], charsets[i], out);
  out += "</body>\n</html>\n";
  return out;
}
