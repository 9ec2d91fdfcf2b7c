// The importer's line-by-line formats (MealMaster, MasterCook): the one
// interface each format's reader has, and the table of formats the input
// reader walks to find whose header a line is. A new format is a row of
// the table and its reader's file.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "import/imported_recipe.h"
#include "text/unicode.h"

// How a recipe came to its end.
enum class RecipeEnd { kEndLine, kNextRecipe, kEndOfInput };

// What a reader makes of one recipe: the recipe with its warnings, or,
// when `refused` says why, nothing worth writing.
struct ReadRecipe {
  ImportedRecipe recipe;
  std::string refused;
};

// One recipe being read, a line at a time.
class TextRecipeReader {
 public:
  virtual ~TextRecipeReader() = default;
  // Takes the input's line `number` (UTF-8, line end removed); true once
  // the recipe's own end line has come.
  virtual bool feed(std::size_t number, std::string_view line) = 0;
  // The recipe read (called once).
  virtual ReadRecipe finish(RecipeEnd end) = 0;
};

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

std::span<const TextFormat> text_formats();
