// Writing and reading back the book definition file, BOOK.DEF, whose
// layout is in definition_format.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "bookfiles/definition_format.h"

// Creates the definition file, asks for the cookbook name on the console,
// and writes the file. The file is created before the question, so a book
// that cannot get one fails without asking.
void write_definition(const std::string& book_name);

// Reads the cookbook name from standard input: the bytes before the first
// line feed or the end of the input, carriage returns dropped, a Ctrl-Z
// (byte 26) counting as the end of the input. An input that ends at once
// gives an empty name, as if the user had just pressed Enter. A name longer
// than 127 characters ends the run rather than being cut.
std::string read_cookbook_name();

// Reading a definition file back: the cookbook name, or where and how the
// bytes depart from what write_definition writes.
struct DefinitionContents {
  std::optional<std::string> name;
  std::size_t fault_offset = 0;
  std::string fault;
};
DefinitionContents parse_definition(std::string_view bytes);
