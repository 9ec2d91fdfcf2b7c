// Recipes in schema.org JSON-LD: a web page's <script
// type="application/ld+json"> blocks (with parameters, in CDATA or a
// comment), or a JSON file. A Recipe (its type also an IRI) may stand
// anywhere in a block, and a page may hold several; a node named by "@id"
// is read where a reference names it. Every field may come as a string, a
// list, an object, a number, false or null; text may hold HTML, whose
// paragraphs and <br> are kept, entities (twice escaped too) and raw
// control characters. A byte that is not UTF-8 is read alone in the
// fallback code page, and said.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "import/input_reader.h"

// Reads the recipes of a web page or JSON file held whole in `page`, which
// is let go as soon as its blocks are read. Returns how many it gave; a
// page that gives none has its problem reported.
std::size_t read_web_page(std::string page, const std::string& name, std::optional<Charset> from,
                          const InputEvents& events);
