// Small recipes for tests.
#pragma once

#include <string>

// The .TYPE, .TITLE and .SHORTDESC sections a recipe starts with, each
// line ended by `eol`.
inline std::string header_sections(const std::string& type, const std::string& title,
                                   const std::string& shortdesc, const std::string& eol = "\r\n") {
  return ".TYPE" + eol + type + eol + ".TITLE" + eol + title + eol + ".SHORTDESC" + eol + shortdesc +
         eol;
}

// A complete recipe with the given title.
inline std::string recipe(const std::string& title) {
  return header_sections("MC", title, "A dish called " + title) + ".Ingredients\r\n2 eggs\r\n";
}

// A recipe that fails: its type code is too long.
inline const std::string kBadRecipe = ".TYPE\r\ntoo long\r\n";
