// What the importer takes from HTML, through libxml2's HTML parser: the
// JSON-LD blocks and the address of a web page, and the text of an HTML
// fragment. The parser reports what it reads as events; no document tree
// is built, so a page costs one pass over its bytes.
#pragma once

#include <string>
#include <vector>

struct PageScripts {
  std::vector<std::string> json_ld;  // each <script type="application/ld+json">, in order
  std::string url;                   // <link rel="canonical">, else og:url
};

// The scripts and address of a page; `encoding` is a name libxml2 knows,
// or null to follow what the page declares.
PageScripts read_page_scripts(const std::string& page, const char* encoding);

// Text of an HTML fragment: tags dropped, entities decoded (every named
// one of HTML5, and one escaped twice, "&amp;amp;", too), a line end after
// each block; scripts and styles left out.
std::string html_text(const std::string& fragment);
