// A whole book as one self-contained HTML page: its name, a table of
// contents that links to every page, and every page with its bold and
// underlined text. Every character of the book is escaped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "view/charset.h"

std::string book_to_html(const std::string& book_name, const std::vector<std::string>& pages,
                         std::optional<Charset> charset);
