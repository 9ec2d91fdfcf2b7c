// Reading page text back: the overstrike of bold and underline, and the
// header block that names a page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Calls `visit` with each line of a page, without its line feed, until it
// returns false.
template <class Visit>
void for_each_line(std::string_view page, Visit visit) {
  while (!page.empty()) {
    std::size_t end = page.find('\n');
    if (!visit(page.substr(0, end)) || end == std::string_view::npos) return;
    page.remove_prefix(end + 1);
  }
}

enum class Style : unsigned char { kPlain, kBold, kUnderline };

struct StyledByte {
  char byte;
  Style style;
};
using StyledLine = std::vector<StyledByte>;

// Removes the overstrike from one line of page text: c, backspace, c is c in
// bold; underscore, backspace, c is c underlined. An underscore struck over
// itself reads either way: it is taken as underlined after an underlined
// byte, as bold otherwise.
StyledLine remove_overstrike(std::string_view line);

// What a page's first header block says of it. A page without a header
// block has its first line as its title.
struct PageHeader {
  std::string title;
  std::string type_code;
  std::string shortdesc;
};
PageHeader read_header(std::string_view page);

// Whether the page holds a header block: a ".RH userbook" line, then a line
// that ends in "{END}".
bool has_header_block(std::string_view page);

// The title and type code of a ".RH userbook" line, or nothing if the line
// is not one.
bool parse_rh_line(std::string_view line, std::string& title, std::string& type_code);
