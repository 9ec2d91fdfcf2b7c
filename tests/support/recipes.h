// Small recipes for end-to-end runs.
#pragma once

#include <string>

// A complete recipe with the given title.
inline std::string recipe(const std::string& title) {
  return ".TYPE\r\nMC\r\n.TITLE\r\n" + title + "\r\n.SHORTDESC\r\nA dish called " + title +
         "\r\n.Ingredients\r\n2 eggs\r\n";
}

// A recipe that fails: its type code is too long.
inline const std::string kBadRecipe = ".TYPE\r\ntoo long\r\n";
