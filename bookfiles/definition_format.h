// The book definition file, BOOK.DEF: the cookbook's display name, typed by
// the user, and a statement that the data file is not compressed. Exactly
// two lines, each ending in carriage return and line feed:
//
//   name: Family Favourites
//   compressed: 0
//
// Written by definition_file.h, which also reads it back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::string_view kNameKey = "name: ";
constexpr std::string_view kCompressedLine = "compressed: 0";
constexpr std::string_view kDefinitionLineEnd = "\r\n";

// Ctrl-Z, DOS's end-of-file mark, ends the typed name, so no name holds it.
constexpr char kTypedNameEnd = 26;

// The reader keeps the name in a 128-byte buffer, terminator included.
constexpr std::size_t kLongestCookbookName = 127;

inline std::string definition_file_name(const std::string& book_name) {
  return book_name + ".DEF";
}
