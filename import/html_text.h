// What the importer takes from HTML: the JSON-LD blocks and the address
// of a web page, and the text of an HTML fragment. A page of the plain
// shape nearly every page has is scanned for its few tags that matter;
// any other page, and every fragment, goes through libxml2's HTML parser,
// which reports what it reads as events; no document tree is built.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A <script type="application/ld+json"> and the page's lines it stands on.
struct ScriptBlock {
  std::string_view text;  // in the page, or in PageScripts::held
  std::size_t first_line = 0, last_line = 0;
};

struct PageScripts {
  std::vector<ScriptBlock> json_ld;  // in order
  std::string url;                   // <link rel="canonical">, else og:url
  std::unique_ptr<std::string> held;  // the blocks' text, where it is not the page's
};

// The scripts and address of a page, which must outlive them; `encoding`
// is a name libxml2 knows, or null to follow what the page declares. A
// page in UTF-8 is scanned where it can be, else parsed.
PageScripts read_page_scripts(const std::string& page, const char* encoding);
// The same, always through libxml2's parser.
PageScripts parsed_page_scripts(const std::string& page, const char* encoding);

// The same of a page in UTF-8, found by a scan that reads tags as libxml2
// does, where a page is of the plain shape that makes that sure; nothing
// where it is not (a processing instruction, a comment not closed, a tag
// libxml2 would mend, a reference in an attribute kept, a character it
// would drop from a script).
std::optional<PageScripts> scanned_page_scripts(std::string_view page);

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
