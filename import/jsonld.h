// Recipes in schema.org JSON-LD: a web page's <script
// type="application/ld+json"> blocks, or a JSON file. The Recipe may stand
// at the top, in an array, in "@graph" or in an ItemList, and a page may
// hold several. Every field may come as a string, a list, an object, a
// number, false or null; text may hold HTML, entities (twice escaped too)
// and raw control characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "import/input_reader.h"

// Reads the recipes of a web page or JSON file held whole in `page`.
// Returns how many it gave; a page that gives none has its problem
// reported.
std::size_t read_web_page(const std::string& page, const std::string& name,
                          std::optional<Charset> from, const InputEvents& events);

// The most a JSON value is nested: deeper parts are left out.
constexpr int kDeepestJson = 64;
