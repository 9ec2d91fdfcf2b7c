// The importer's formats, one row each: a format read a line at a time
// (MealMaster, MasterCook), found by the header line of each recipe, or
// one read as a document (a JSON file, a MasterCook XML file, a web
// page), found by the whole document, whose first line begins with "<",
// "{" or "[". A new format is a row here and its reader's files.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "import/format_reader.h"

struct TextFormat {
  std::string_view name;  // "MealMaster"
  Charset code_page;     // how a line that is not UTF-8 is read
  // A control character that ends a paragraph where it stands, as a blank
  // line does ('\0': none).
  char paragraph_mark;
  bool (*is_header)(std::string_view raw_line);
  // A reader for the recipe whose header is `header`, at `origin` ("FILE:LINE").
  std::unique_ptr<TextRecipeReader> (*open)(std::string origin, std::string_view header);
};

struct DocumentFormat {
  std::string_view name;  // "JSON-LD"
  // Whether a document, held whole, is of this format; the rows are asked
  // in turn, and the last takes any document.
  bool (*is_format)(std::string_view document);
  DocumentReader read;
};

std::span<const TextFormat> text_formats();
std::span<const DocumentFormat> document_formats();

// Reads a document by the first row that takes it.
std::size_t read_document(std::string document, const std::string& name, std::optional<Charset> from,
                          const InputEvents& events);

// "MealMaster, MasterCook, JSON-LD, MasterCook XML or web page": every
// format's name.
std::string format_names();
