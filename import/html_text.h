// What the importer takes from HTML, through libxml2's HTML parser: the
// JSON-LD blocks and the address of a web page, and the text of an HTML
// fragment. The parser reports what it reads as events; no document tree
// is built, and a page is parsed once, through a window over its bytes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/unicode.h"

// A <script type="application/ld+json"> and the page's lines it stands on.
struct ScriptBlock {
  std::string_view text;  // in PageScripts::held
  std::size_t first_line = 0, last_line = 0;
  std::size_t first_column = 0;  // where its text begins on its first line; 0: not known
};

struct PageScripts {
  std::vector<ScriptBlock> json_ld;  // in order
  std::string url;                   // <link rel="canonical">, else og:url
  std::unique_ptr<std::string> held;  // the blocks' text
};

// The scripts and address of a page; `encoding` is a name libxml2 knows,
// or null to follow what the page declares.
PageScripts read_page_scripts(const std::string& page, const char* encoding);

// The name libxml2 knows a code page by.
const char* libxml_encoding_name(Charset page);

// The character set a page's <meta> declares ("charset=..."), or empty.
std::string declared_charset(std::string_view page);

// Whether a fragment holds markup: a tag, not only references or a "<".
bool holds_markup(std::string_view fragment);

// Text of an HTML fragment: tags dropped, entities decoded (every named
// one of HTML5, and one escaped twice, "&amp;amp;", too); "\n\n" between
// blocks (paragraphs, items, headings), "\n" for a <br>; scripts and
// styles left out. In a fragment that holds markup, line ends of the
// source are blanks, as a browser shows them; in one that holds none they
// stay line ends.
std::string html_text(const std::string& fragment);
