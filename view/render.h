// Laying out a page of page text for showing: its overstrike read as bold
// and underline, "{TAB}" as a tab, "{END}" dropped, and the ".RH" line as a
// title line "TITLE (TYPE)". All text comes out as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/charset.h"
#include "view/page_text.h"

struct Span {
  Style style;
  std::string text;
};

struct RenderedLine {
  bool is_title = false;
  std::vector<Span> spans;
};

using RenderedPage = std::vector<RenderedLine>;

// Lays out a page, in `charset` or, if none is given, in the one its bytes
// (without the overstrike) fit.
RenderedPage render_page(std::string_view page, std::optional<Charset> charset);

// Decodes bytes with no overstrike, such as a title, into UTF-8.
std::string decode_text(std::string_view bytes, Charset charset);

// The character set a page is shown in: the one asked for, or else the one
// its bytes (without the overstrike) fit.
Charset page_charset(std::string_view page, std::optional<Charset> asked = std::nullopt);

// Plain text, one line each, the styles dropped.
std::string to_plain_text(const RenderedPage& page);
// Text for a terminal: bold and underline as its escape sequences.
std::string to_terminal_text(const RenderedPage& page);
