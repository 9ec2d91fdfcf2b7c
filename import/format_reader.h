// What every reader of an import format is given and tells: the events a
// recipe and a fault of the input go out by, and, for a format read a
// line at a time, the one interface of its recipe reader. A format read
// as a document is one function (DocumentReader). formats.h is the table
// of them; a reader includes this and nothing of the table.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "import/imported_recipe.h"
#include "text/unicode.h"

struct InputEvents {
  std::function<void(ImportedRecipe)> recipe;
  // A fault of the input at `where` ("FILE:LINE", or "FILE" where it is
  // no line's); a block of a page is named at the start of `why`.
  std::function<void(const std::string& where, const std::string& why)> problem;
  // A recipe found but not imported, and why; told as a problem if unset.
  std::function<void(const std::string& where, const std::string& why)> refused = nullptr;

  void refuse(const std::string& where, const std::string& why) const {
    (refused ? refused : problem)(where, why);
  }
};

// Reads the recipes of a document held whole (let go as soon as it is
// read), shown as `name`, `from` the character set asked for, if any, of
// what is not UTF-8. Returns how many it gave; a document that gives none
// has had its problem reported.
using DocumentReader = std::size_t (*)(std::string document, const std::string& name, std::optional<Charset> from,
                                       const InputEvents& events);

// How a recipe read a line at a time came to its end.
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
