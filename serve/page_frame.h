// What every page of the server shares: the document around the part that
// changes (<main id="content">), the one stylesheet and the one script, and
// how text and names are written into HTML.
#pragma once

#include <string>
#include <string_view>

// The document up to and including <main id="content">; `before_content`
// is HTML that stays put when the content is replaced (the search box).
std::string page_start(std::string_view title, std::string_view before_content = {});
// Closes what page_start opened.
std::string page_end();

// UTF-8 text, escaped for an element or a quoted attribute.
std::string escaped(std::string_view text);
// A file name as text to show, escaped: control characters, which a name
// may hold, become U+FFFD.
std::string shown_name(std::string_view name);
// A file name as a part of a URL's path: every byte but letters, digits
// and "-._~" percent-encoded.
std::string url_encoded(std::string_view name);
// The link to a recipe's page.
std::string recipe_url(std::string_view name);
