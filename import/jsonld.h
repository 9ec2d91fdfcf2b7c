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
#include <string_view>

#include "import/format_reader.h"

// Whether a document is a JSON file: past blanks and a byte order mark,
// it begins with "{" or "[".
bool is_json_document(std::string_view document);
// The recipes of a JSON file, its one block. A DocumentReader.
std::size_t read_json_file(std::string file, const std::string& name, std::optional<Charset> from,
                           const InputEvents& events);
// The recipes of a web page's JSON-LD blocks. A DocumentReader.
std::size_t read_web_page(std::string page, const std::string& name, std::optional<Charset> from,
                          const InputEvents& events);
