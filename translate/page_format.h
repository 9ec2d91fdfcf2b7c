// Page text: what one recipe becomes, and what the cookbook reader shows.
// Written by the translator (section_reader.h, body_markup.h), read back by
// the viewer. Lines end in a lone line feed; bytes pass through unchanged.
//
//   header block, written where the short description stands:
//     .RH userbook TITLE TYPE "date" 1993
//     TITLE in overstrike bold
//     TITLE - SHORTDESC{END}
//   heading: its text in overstrike bold
//   body line: plain bytes, "{TAB}" where a tab marker stood, underlined
//     runs in overstrike underline
//
// Overstrike writes one character over another with a backspace between:
// bold is c, backspace, c; underline is "_", backspace, c.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

constexpr std::string_view kRhPrefix = ".RH userbook ";
constexpr std::string_view kRhSuffix = " \"date\" 1993";
constexpr std::string_view kTitleSeparator = " - ";
constexpr std::string_view kEndMarker = "{END}";
constexpr std::string_view kTabMarker = "{TAB}";

constexpr char kBackspace = '\b';
constexpr char kUnderscore = '_';

// The longest page a book can hold: the data file gives each page's length
// as a signed 32-bit integer. The translator finds a longer page as a fault
// of its recipe; the data file's writer and reader take the limit from here.
constexpr std::uint64_t kLongestPage = std::numeric_limits<std::int32_t>::max();

// The fault of a page longer than that.
constexpr std::string_view kPageTooLarge = "recipe page too large";
