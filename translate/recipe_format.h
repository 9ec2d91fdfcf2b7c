// Recipe source: the directives and inline tokens a recipe file is written
// in, matched byte for byte and case-sensitive. Read by the translator;
// written by whatever turns pages back into recipes.
//
// A line that begins with a directive names what the next line is; the rest
// of a directive line is ignored. In the body a line that begins with "." is
// a heading; in a body line "\IT{" opens a span closed by the next "}", and
// "{IG}" turns the rest of the line into a tab marker and an underlined tail.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::string_view kTypeDirective = ".TYPE";
constexpr std::string_view kTitleDirective = ".TITLE";
constexpr std::string_view kShortdescDirective = ".SHORTDESC";

// A type code has 1 to 3 characters.
constexpr std::size_t kLongestTypeCode = 3;

constexpr char kHeadingMark = '.';
// A line that begins with Ctrl-Z, DOS's end-of-file mark, ends a recipe.
constexpr char kRecipeEndMark = 26;
constexpr std::string_view kTabToken = "{IG}";
constexpr std::string_view kSpanToken = "\\IT{";
constexpr char kSpanClose = '}';
